/*
 * Keeps UI pages in a registry by name, loads their views from templates, places them under canvas
 * layers and remembers the order for going back. ShowPage registers a page if its name is new,
 * stores its data and calls Show, which loads the view when there is none, then activates,
 * refreshes and stacks the page through PopNode. Closing the top page shows the one beneath it
 * again and hides the closed one. The registry owns the pages while the stack holds plain pointers
 * to them, so a page must leave the stack before it is destroyed.
 */
#include "game/frame/TTUIPage.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

const char* UITypeName(UIType type) {
    switch (type) {
        case UIType::Normal:
            return "Normal";
        case UIType::Fixed:
            return "Fixed";
        case UIType::PopUp:
            return "PopUp";
        case UIType::None:
            return "None";
    }
    return "None";
}

const char* UIModeName(UIMode mode) {
    switch (mode) {
        case UIMode::DoNothing:
            return "DoNothing";
        case UIMode::HideOther:
            return "HideOther";
        case UIMode::NeedBack:
            return "NeedBack";
        case UIMode::NoNeedBack:
            return "NoNeedBack";
    }
    return "DoNothing";
}

const char* UIColliderName(UICollider collider) {
    switch (collider) {
        case UICollider::None:
            return "None";
        case UICollider::Normal:
            return "Normal";
        case UICollider::WithBg:
            return "WithBg";
    }
    return "None";
}

// ---- root ----

namespace {
core::Transform* MakeSubRoot(core::Transform* parent, const char* name, int uiLayer) {
    core::GameObject* go = core::GameObject::CreateWith<ui::RectTransform>("canvas", parent);
    go->SetLayer(uiLayer);
    auto* rect = static_cast<ui::RectTransform*>(go->transform());
    // Corner anchors with zero offsets make the layer cover its parent and follow its size.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    go->SetName(name);
    rect->SetLocalScale(core::Vector3::One());
    rect->SetLocalPosition(core::Vector3::Zero());
    return rect;
}
}  // namespace

// Sets up the scene's "Canvas" on first use. A missing canvas gives null and nothing is
// remembered, so callers must check and a later call tries again.
TTUIRoot* TTUIRoot::Instance() {
    if (TTUIRoot* held = m_Instance.Get()) return held;
    core::GameObject* canvas = core::GameObject::Find("Canvas");
    if (!canvas) {
        core::ErrorChannel::Report("[UI] no object \"Canvas\" in this scene: pages have nowhere to show");
        return nullptr;
    }
    // A negative layer number falls back to layer 0.
    const int uiLayer = std::max(0, core::Layers::NameToLayer("UI"));
    canvas->SetLayer(uiLayer);
    TTUIRoot* root = canvas->AddComponent<TTUIRoot>();
    m_Instance = root;
    root->root = canvas->transform();
    if (auto* c = canvas->GetComponent<ui::Canvas>()) root->uiCamera = c->worldCamera.Get();
    root->normalRoot = MakeSubRoot(canvas->transform(), "NormalRoot", uiLayer);
    root->fixedRoot = MakeSubRoot(canvas->transform(), "FixedRoot", uiLayer);
    root->popupRoot = MakeSubRoot(canvas->transform(), "PopupRoot", uiLayer);
    // One event system, owned by the canvas.
    while (core::GameObject* old = core::GameObject::Find("EventSystem")) core::DestroyImmediate(old);
    // Must come after the loop above, which would otherwise destroy this object too, as it goes by
    // the same name.
    core::GameObject* events = core::GameObject::Create("EventSystem", canvas->transform());
    events->SetLayer(uiLayer);
    events->AddComponent<ui::EventSystem>();
    return root;
}

void TTUIRoot::OnDestroy() {
    // The comparison keeps a root that is not the current one from clearing the reference to
    // another.
    if (m_Instance.Get() == this) m_Instance = nullptr;
    if (auto* pages = TTUIPage::allPages())
        for (auto& [key, page] : *pages) page->UIOnDestroy();
}

void TTUIBind::Bind() {
    // Every page built with a type and mode calls this; the guard keeps later pages from
    // overwriting a loader set after the first bind.
    if (isBind) return;
    isBind = true;
    TTUIPage::delegateSyncLoadUI = [](const std::string& path) {
        return core::Resources::Load<core::TemplateAsset>(path);
    };
}

// ---- page ----

TTUIPage::TTUIPage() = default;

TTUIPage::TTUIPage(UIType t, UIMode m, UICollider c) : type(t), mode(m), collider(c), namedByClass_(true) {
    TTUIBind::Bind();
}

std::string TTUIPage::ToString() const {
    return core::Str(">Name:", name, ",ID:", id, ",Type:", UITypeName(type), ",ShowMode:", UIModeName(mode),
                     ",Collider:", UIColliderName(collider));
}

void TTUIPage::Active() {
    if (uiDate) uiDate->Reflesh();
    if (core::GameObject* view = gameObject.Get()) view->SetActive(true);
    isActived = true;
}

// The view is only deactivated, so the next Show needs no load. The page data is dropped and must
// be passed in again.
void TTUIPage::Hide() {
    if (core::GameObject* view = gameObject.Get()) view->SetActive(false);
    isActived = false;
    m_data.reset();
    if (uiDate) uiDate->ClearDate();
}

void TTUIPage::UIOnDestroy() {
    if (core::GameObject* view = gameObject.Get()) core::Destroy(view);
}

bool TTUIPage::isActive() const {
    const core::GameObject* view = gameObject.Get();
    return (view && view->activeSelf()) || isActived;
}

// Only these pages enter the back stack; popups and fixed pages are passed over when going back.
bool TTUIPage::CheckIfNeedBack(const TTUIPage* page) {
    return page && page->type == UIType::Normal && (page->mode == UIMode::HideOther || page->mode == UIMode::NeedBack);
}

core::GameObject* TTUIPage::Find(std::string_view childName) const {
    core::GameObject* view = gameObject.Get();
    return view ? Find(view, childName) : nullptr;
}

// Searches depth first, starting with the object itself and including inactive children. With
// duplicate names the first in child order wins.
core::GameObject* TTUIPage::Find(core::GameObject* ob, std::string_view childName) {
    if (!ob) return nullptr;
    if (ob->name() == childName) return ob;
    core::Transform* t = ob->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (core::GameObject* hit = Find(t->GetChild(i)->gameObject(), childName)) return hit;
    return nullptr;
}

void TTUIPage::AnchorUIGameObject(core::GameObject* ui) {
    TTUIRoot* root = TTUIRoot::Instance();
    if (!root || !ui) return;
    gameObject = ui;
    transform = ui->transform();
    auto* rect = dynamic_cast<ui::RectTransform*>(ui->transform());
    // Size and scale are saved before the parent changes, because keeping the world placement can
    // alter the local values; they are put back afterwards.
    core::Vector2 anchored, size;
    core::Vector3 position = ui->transform()->localPosition();
    const core::Vector3 scale = ui->transform()->localScale();
    if (rect) {
        anchored = rect->anchoredPosition();
        size = rect->sizeDelta();
    }
    core::Transform* parent = nullptr;
    switch (type) {
        case UIType::Normal:
            parent = root->normalRoot.Get();
            break;
        case UIType::PopUp:
            parent = root->popupRoot.Get();
            break;
        case UIType::Fixed:
            parent = root->fixedRoot.Get();
            break;
        case UIType::None:
            break;
    }
    // A page of type None has no layer, so its view keeps its current parent.
    if (parent) ui->transform()->SetParent(parent, true);
    if (rect) {
        rect->SetAnchoredPosition(anchored);
        rect->SetSizeDelta(size);
    } else {
        ui->transform()->SetLocalPosition(position);
    }
    ui->transform()->SetLocalScale(scale);
    ui->transform()->SetLocalPosition(core::Vector3::Zero());
}

void TTUIPage::Show() {
    if (!gameObject && !uiPath.empty()) {
        std::shared_ptr<core::TemplateAsset> skin =
            delegateSyncLoadUI ? delegateSyncLoadUI(uiPath) : core::Resources::Load<core::TemplateAsset>(uiPath);
        core::GameObject* view = skin ? core::Instantiate(*skin) : nullptr;
        // After a failed load the page is neither activated nor stacked, and the next Show tries
        // to load again.
        if (!view) {
            core::Logger::Error("[UI] Cant sync load your ui prefab.");
            return;
        }
        TakeView(view, false);
    }
    ShowLoaded();
}

void TTUIPage::TakeView(core::GameObject* view, bool async) {
    // Anchoring comes before Awake so that Awake can already use gameObject and transform.
    AnchorUIGameObject(view);
    Awake(view);
    isAsyncUI = async;
}

void TTUIPage::ShowLoaded() {
    Active();
    Refresh();
    // Stacking comes last because it may hide the other pages, which happens only once this one is
    // active.
    PopNode(this);
}

void TTUIPage::Show(Callback callback) {
    TTUIRoot* root = TTUIRoot::Instance();
    if (!root) return;
    root->StartRoutine(AsyncShow(std::move(callback)));
}

core::Routine TTUIPage::AsyncShow(Callback callback) {
    if (gameObject || uiPath.empty()) {
        ShowLoaded();
        if (callback) callback();
        co_return;
    }
    loading_ = true;
    // Runs once the template arrives, from a bound loader or the fallback below. It clears
    // loading_ even on failure so the wait loop ends, but the callback runs only on success. It
    // holds a plain pointer to the page, which must still exist by then.
    auto done = [this, callback](std::shared_ptr<core::TemplateAsset> skin) {
        core::GameObject* view = skin ? core::Instantiate(*skin) : nullptr;
        loading_ = false;
        if (!view) {
            core::Logger::Error("[UI] Cant async load your ui prefab.");
            return;
        }
        TakeView(view, true);
        ShowLoaded();
        if (callback) callback();
    };
    const double started = core::Engine::Current().realtimeSinceStartup();
    if (delegateAsyncLoadUI) {
        delegateAsyncLoadUI(uiPath, done);
    } else {
        // Nothing bound: the engine's own background load, finished on its fixed schedule.
        auto request = core::Resources::LoadAsync<core::TemplateAsset>(uiPath);
        while (!request->isDone()) co_await core::NextFrame{};
        done(request->asset());
    }
    // The ten-second limit matters only for a bound loader, since the fallback has already called
    // done. It ends the waiting, not the load: a late answer still shows the page.
    while (loading_) {
        if (core::Engine::Current().realtimeSinceStartup() - started >= 10.0) {
            core::Logger::Error("[UI] WTF async load your ui prefab timeout!");
            co_return;
        }
        co_await core::NextFrame{};
    }
}

TTUIPage* TTUIPage::Registered(const std::string& pageName) {
    if (!m_allPages) return nullptr;
    auto it = m_allPages->find(pageName);
    return it == m_allPages->end() ? nullptr : it->second.get();
}

void TTUIPage::ShowPage(const std::string& pageName, std::unique_ptr<TTUIPage> pageInstance, Callback callback,
                        std::any pageData, bool isAsync) {
    if (pageName.empty() || (!pageInstance && !Registered(pageName))) {
        core::Logger::Error("[UI] show page error with :" + pageName + " maybe null instance.");
        return;
    }
    if (!m_allPages) m_allPages.emplace();
    TTUIPage* page = Registered(pageName);
    // If the name is already registered, that page is used and the passed instance is discarded on
    // return.
    if (!page) {
        page = pageInstance.get();
        // ShowAgain hands this name back to ShowPage, so it must equal the key the page is stored
        // under.
        if (page->namedByClass_) page->name = PanelClassName(typeid(*page));
        (*m_allPages)[pageName] = std::move(pageInstance);
    }
    // Set before showing so that Refresh sees the new data; an empty value clears the old.
    page->m_data = std::move(pageData);
    if (isAsync)
        page->Show(std::move(callback));
    else
        page->Show();
}

// The closed page is hidden only after the other has been shown: through the callback when loading
// was asynchronous, directly otherwise, as ShowPage ignores the callback on its synchronous path.
// The reopened page gets empty data.
void TTUIPage::ShowAgain(TTUIPage* top, TTUIPage* closed) {
    if (top->isAsyncUI) {
        ShowPage(
            top->name, nullptr, [closed] { closed->Hide(); }, {}, true);
    } else {
        ShowPage(top->name, nullptr, {}, {}, false);
        closed->Hide();
    }
}

void TTUIPage::ClosePage() {
    // The last stacked page cannot be closed this way. With A, B, C stacked, C is popped and B is
    // shown again, leaving A, B.
    if (!m_currentPageNodes || m_currentPageNodes->size() < 2) return;
    TTUIPage* closed = m_currentPageNodes->back();
    m_currentPageNodes->pop_back();
    ShowAgain(m_currentPageNodes->back(), closed);
}

void TTUIPage::ClosePage(TTUIPage* target) {
    if (!target) return;
    // An inactive page is only taken off the stack; no other page is shown in its place.
    if (!target->isActive() && m_currentPageNodes) {
        auto it = std::find(m_currentPageNodes->begin(), m_currentPageNodes->end(), target);
        if (it != m_currentPageNodes->end()) m_currentPageNodes->erase(it);
        return;
    }
    if (m_currentPageNodes && !m_currentPageNodes->empty() && m_currentPageNodes->back() == target) {
        m_currentPageNodes->pop_back();
        // With no page left beneath, the target is simply hidden.
        if (!m_currentPageNodes->empty()) {
            ShowAgain(m_currentPageNodes->back(), target);
            return;
        }
        target->Hide();
        return;
    }
    // A page deeper in the stack is removed so that going back cannot return to it; the top page
    // stays as it is.
    if (CheckIfNeedBack(target) && m_currentPageNodes) {
        auto it = std::find(m_currentPageNodes->begin(), m_currentPageNodes->end(), target);
        if (it != m_currentPageNodes->end()) m_currentPageNodes->erase(it);
    }
    target->Hide();
}

void TTUIPage::ClosePage(const std::string& pageName) {
    if (TTUIPage* page = Registered(pageName)) return ClosePage(page);
    core::Logger::Error(pageName + " havnt show yet!");
}

void TTUIPage::PopNode(TTUIPage* page) {
    if (!m_currentPageNodes) m_currentPageNodes.emplace();
    if (!page) {
        core::Logger::Error("[UI] page popup is null.");
        return;
    }
    if (!CheckIfNeedBack(page)) return;
    auto& nodes = *m_currentPageNodes;
    auto it = std::find(nodes.begin(), nodes.end(), page);
    // Removing the earlier entry keeps each page in the stack once: showing A over A, B, C gives
    // B, C, A.
    if (it != nodes.end()) nodes.erase(it);
    nodes.push_back(page);
    HideOldNodes();
}

void TTUIPage::HideOldNodes() {
    if (!m_currentPageNodes || m_currentPageNodes->empty()) return;
    auto& nodes = *m_currentPageNodes;
    if (nodes.back()->mode != UIMode::HideOther) return;
    // Starts just below the top and uses a signed index, so a single node gives -1 and no pass.
    // Hidden pages stay stacked, which lets ClosePage bring them back.
    for (int i = static_cast<int>(nodes.size()) - 2; i >= 0; --i)
        if (nodes[static_cast<size_t>(i)]->isActive()) nodes[static_cast<size_t>(i)]->Hide();
}

// Forgets only the way back; pages stay registered and keep their visibility.
void TTUIPage::ClearNodes() {
    if (m_currentPageNodes) m_currentPageNodes->clear();
}

void TTUIPage::ResetForTests() {
    // The stack goes first because its pointers refer to pages the registry is about to destroy.
    m_currentPageNodes.reset();
    m_allPages.reset();
}
