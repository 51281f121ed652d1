// Pages: plain objects that own a view made from a template on first show,
// placed under one of three roots inside the canvas, with a back stack for
// the pages that ask for one.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "game/frame/PanelMgr.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"

enum class UIType { Normal = 0, Fixed = 1, PopUp = 2, None = 3 };
enum class UIMode { DoNothing = 0, HideOther = 1, NeedBack = 2, NoNeedBack = 3 };
enum class UICollider { None = 0, Normal = 1, WithBg = 2 };

[[nodiscard]] const char* UITypeName(UIType type);
[[nodiscard]] const char* UIModeName(UIMode mode);
[[nodiscard]] const char* UIColliderName(UICollider collider);

class UIEnum {};

// The data object a page may carry: refreshed on every show, cleared on hide.
class UIDate {
public:
    virtual ~UIDate() = default;
    virtual void Reflesh() = 0;
    virtual void ClearDate() = 0;
};

class TTUIPage;

// The canvas's page roots; built in each scene by the first page shown there.
class TTUIRoot : public core::Behaviour {
public:
    // Null (with an error) in a scene without an object "Canvas".
    static TTUIRoot* Instance();

    void OnDestroy() override;

    core::Ref<core::Transform> root, fixedRoot, normalRoot, popupRoot;
    core::Ref<render::Camera> uiCamera;  ///< recorded, not used further

private:
    static inline core::Ref<TTUIRoot> m_Instance;
};

class TTUIBind {
public:
    static inline bool isBind = false;
    static void Bind();
};

class TTUIPage {
public:
    using SyncLoader = std::function<std::shared_ptr<core::TemplateAsset>(const std::string& path)>;
    using AsyncLoader =
        std::function<void(const std::string& path, std::function<void(std::shared_ptr<core::TemplateAsset>)> done)>;
    using Callback = std::function<void()>;

    TTUIPage();
    TTUIPage(UIType type, UIMode mode, UICollider collider);
    virtual ~TTUIPage() = default;

    std::string name;
    int id = -1;
    std::unique_ptr<UIDate> uiDate;
    UIType type = UIType::Normal;
    UIMode mode = UIMode::DoNothing;
    UICollider collider = UICollider::None;
    std::string uiPath;
    core::Ref<core::GameObject> gameObject;
    core::Ref<core::Transform> transform;
    bool isAsyncUI = false;
    bool isActived = false;
    std::any m_data;
    [[nodiscard]] const std::any& _data() const { return m_data; }

    [[nodiscard]] virtual std::string ToString() const;
    virtual void Awake(core::GameObject* /*go*/) {}
    virtual void Refresh() {}
    virtual void Active();
    virtual void Hide();
    virtual void UIOnDestroy();

    void Show();
    void Show(Callback callback);
    [[nodiscard]] bool isActive() const;
    [[nodiscard]] bool CheckIfNeedBack() const { return CheckIfNeedBack(this); }
    [[nodiscard]] static bool CheckIfNeedBack(const TTUIPage* page);
    [[nodiscard]] core::GameObject* Find(std::string_view childName) const;
    [[nodiscard]] static core::GameObject* Find(core::GameObject* ob, std::string_view childName);

    // ---- the static side ----
    static inline SyncLoader delegateSyncLoadUI;
    static inline AsyncLoader delegateAsyncLoadUI;

    [[nodiscard]] static std::map<std::string, std::unique_ptr<TTUIPage>>* allPages() {
        return m_allPages ? &*m_allPages : nullptr;
    }
    [[nodiscard]] static std::vector<TTUIPage*>* currentPageNodes() {
        return m_currentPageNodes ? &*m_currentPageNodes : nullptr;
    }

    template <typename T>
    static void ShowPage() {
        ShowPageOf<T>({}, {}, false);
    }
    template <typename T, typename D>
    requires(!std::is_invocable_v<D&>) static void ShowPage(D pageData) {
        ShowPageOf<T>({}, std::any(std::move(pageData)), false);
    }
    template <typename T>
    static void ShowPage(Callback callback, std::any pageData = {}) {
        ShowPageOf<T>(std::move(callback), std::move(pageData), true);
    }
    template <typename T>
    static void ShowPageOf(Callback callback, std::any pageData, bool isAsync) {
        const std::string pageName = PanelClassName(typeid(T));
        std::unique_ptr<TTUIPage> fresh;
        if (!Registered(pageName)) fresh = std::make_unique<T>();
        ShowPage(pageName, std::move(fresh), std::move(callback), std::move(pageData), isAsync);
    }
    // The core: a registered page under `pageName` wins over the one passed.
    static void ShowPage(const std::string& pageName, std::unique_ptr<TTUIPage> pageInstance, Callback callback,
                         std::any pageData, bool isAsync);
    static void ShowPage(const std::string& pageName, std::unique_ptr<TTUIPage> pageInstance, std::any pageData = {}) {
        ShowPage(pageName, std::move(pageInstance), {}, std::move(pageData), false);
    }

    template <typename T>
    static void ClosePage() {
        const std::string pageName = PanelClassName(typeid(T));
        if (TTUIPage* page = Registered(pageName)) return ClosePage(page);
        core::Logger::Error(pageName + "havnt show yet!");
    }
    static void ClosePage(const std::string& pageName);
    static void ClosePage(TTUIPage* target);
    static void ClosePage();

    template <typename T>
    [[nodiscard]] static T* GetPage() {
        return dynamic_cast<T*>(Registered(PanelClassName(typeid(T))));
    }

    static void PopNode(TTUIPage* page);
    static void HideOldNodes();
    static void ClearNodes();

    // Forgets every page and the stack (tests; a real run keeps them for its whole life).
    static void ResetForTests();

private:
    [[nodiscard]] static TTUIPage* Registered(const std::string& pageName);
    void AnchorUIGameObject(core::GameObject* ui);
    // A freshly made view: anchored under its root, then the page's Awake.
    void TakeView(core::GameObject* view, bool async);
    // The view is there: shown, refreshed and put on the stack.
    void ShowLoaded();
    core::Routine AsyncShow(Callback callback);
    static void ShowAgain(TTUIPage* top, TTUIPage* closed);

    bool namedByClass_ = false;
    bool loading_ = false;

    static inline std::optional<std::map<std::string, std::unique_ptr<TTUIPage>>> m_allPages;
    static inline std::optional<std::vector<TTUIPage*>> m_currentPageNodes;
};
