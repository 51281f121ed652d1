// Pages: views made on first show under their root, data objects, show modes
// and the back stack, delayed loading with its time-out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frame/GameFrameTypes.h"
#include "game/frame/TTUIPage.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

namespace {

// Checks the page system through small page classes that differ only in type, show mode and view
// path. Pages and their data object write to one log through this pointer, which the fixture sets
// and clears, while a logger sink collects the game's own messages separately. The page table, the
// back stack and the loader delegate are static, so they are reset both before and after each
// test. Tests show and close pages through the static calls, then compare the log, the stack and
// which pages are active.
std::vector<std::string>* g_log = nullptr;
void Note(const std::string& s) {
    if (g_log) g_log->push_back(s);
}

// Only PageA carries one of these, so "Reflesh" and "ClearDate" in the log come from PageA alone.
class NoteDate : public UIDate {
public:
    void Reflesh() override { Note("Reflesh"); }
    void ClearDate() override { Note("ClearDate"); }
};

class PageBase : public TTUIPage {
public:
    // All these pages share one template, so differences in behaviour come from type and mode, not
    // from the view.
    PageBase(UIType t, UIMode m) : TTUIPage(t, m, UICollider::None) { uiPath = "UIPrefab/page"; }
    // The name is not set in this class, yet the tests expect "PageA Awake": it has to be filled
    // in before the view wakes.
    void Awake(core::GameObject*) override { Note(name + " Awake"); }
};
class PageA : public PageBase {
public:
    PageA() : PageBase(UIType::Normal, UIMode::NeedBack) { uiDate = std::make_unique<NoteDate>(); }
};
class PageB : public PageBase {
public:
    PageB() : PageBase(UIType::Normal, UIMode::NeedBack) {}
};
class PageHideOther : public PageBase {
public:
    PageHideOther() : PageBase(UIType::Normal, UIMode::HideOther) {}
};
class PagePopUp : public PageBase {
public:
    PagePopUp() : PageBase(UIType::PopUp, UIMode::NeedBack) {}
};
class PageFixed : public PageBase {
public:
    // Has the mode HideOther but the type Fixed; the step table below shows that such a page
    // neither hides others nor joins the stack.
    PageFixed() : PageBase(UIType::Fixed, UIMode::HideOther) {}
};
class PageNoBack : public PageBase {
public:
    PageNoBack() : PageBase(UIType::Normal, UIMode::NoNeedBack) {}
};
class PageQuiet : public PageBase {
public:
    PageQuiet() : PageBase(UIType::Normal, UIMode::DoNothing) {}
};
class PageNoView : public TTUIPage {
public:
    // Leaves uiPath unset, so it is a page with no view at all, unlike PageMissing, whose path
    // leads to no template.
    PageNoView() : TTUIPage(UIType::Normal, UIMode::DoNothing, UICollider::None) {}
};
class PageMissing : public TTUIPage {
public:
    PageMissing() : TTUIPage(UIType::Normal, UIMode::NeedBack, UICollider::None) { uiPath = "UIPrefab/none"; }
};

class TTUIPageTest : public testing_support::EngineTest {
protected:
    TTUIPageTest() {
        core::RegisterCoreTypes();
        ui::RegisterTypes();
        RegisterGameFrameTypes();
        g_log = &log;
        core::Logger::SetSink([this](core::LogLevel, std::string_view t) { gameLog.emplace_back(t); });
        TTUIPage::ResetForTests();
        // Without a delegate the pages load through the engine; one test installs its own to
        // control when loading ends.
        TTUIPage::delegateAsyncLoadUI = nullptr;
        assets.Write("resources/UIPrefab/page.json",
                     R"({"name":"page","rect":{},"children":[{"name":"deep","rect":{}}]})");
        // The scene brings a bare canvas only, so the roots and the event system found under it
        // later were made by showing a page.
        assets.Write("scenes/0.json",
                     R"({"name":"s","objects":[{"name":"Canvas","rect":{},"components":[{"type":"Canvas"}]}]})");
        engine->LoadScene(0);
    }
    ~TTUIPageTest() override {
        TTUIPage::ResetForTests();
        TTUIPage::delegateAsyncLoadUI = nullptr;
        g_log = nullptr;
        // The sink captures this fixture, so it must not outlive it.
        core::Logger::ResetSink();
        core::Layers::SetNames({});  // the layer table was read from this test's folder
    }
    bool LogHas(const std::string& part) const {
        for (const auto& l : gameLog)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> gameLog;
    static std::vector<std::string> Stack() {
        std::vector<std::string> out;
        // The stack is reached by pointer and may not exist yet; that counts as empty. Names run
        // from the bottom of the stack to the top.
        if (auto* nodes = TTUIPage::currentPageNodes())
            for (TTUIPage* p : *nodes) out.push_back(p->name);
        return out;
    }
    template <typename T>
    static bool Shown() {
        // A page never shown has no entry and counts as not shown, so the step table can ask about
        // every page from its first row.
        T* p = TTUIPage::GetPage<T>();
        return p && p->isActive();
    }
    std::vector<std::string> log;
};

TEST_F(TTUIPageTest, FirstShowMakesTheViewUnderItsRootWithDataRefreshedFirst) {
    TTUIPage::ShowPage<PageA>(std::any(5));
    PageA* a = TTUIPage::GetPage<PageA>();
    ASSERT_NE(a, nullptr);
    // Exactly these two entries: the view wakes once, and its data is refreshed once, after that.
    EXPECT_EQ(log, (std::vector<std::string>{"PageA Awake", "Reflesh"}));
    EXPECT_EQ(a->transform->parent()->gameObject()->name(), "NormalRoot");
    EXPECT_EQ(std::any_cast<int>(a->_data()), 5);
    EXPECT_NE(a->Find("deep"), nullptr);
    EXPECT_EQ(a->ToString(), ">Name:PageA,ID:-1,Type:Normal,ShowMode:NeedBack,Collider:None");
    // Roots in order after what the canvas held.
    core::Transform* canvas = core::GameObject::Find("Canvas")->transform();
    EXPECT_NE(canvas->Find("NormalRoot"), nullptr);
    EXPECT_NE(canvas->Find("PopupRoot"), nullptr);
    EXPECT_NE(canvas->Find("EventSystem"), nullptr);
}

TEST_F(TTUIPageTest, ShowModesAndTheBackStack) {
    struct Step {
        const char* action;              // "show X" or "close" or "close X"
        std::vector<std::string> stack;  // after the step
        std::vector<std::string> shown;  // pages active after the step
    };
    using V = std::vector<std::string>;
    // Each step builds on the one before. Only Normal pages with NeedBack or HideOther join the
    // stack, and showing PageA again moves it to the top. PageHideOther hides the stacked pages A
    // and B but leaves the unstacked ones. Closing it brings back only the new top, PageA; PageB
    // stays hidden and is then closed by merely leaving the stack. A plain close with one page
    // left does nothing, yet closing PageA by name empties the stack.
    const Step steps[] = {
        {"show PageA", V{"PageA"}, V{"PageA"}},
        {"show PageB", V{"PageA", "PageB"}, V{"PageA", "PageB"}},
        {"show PagePopUp", V{"PageA", "PageB"}, V{"PageA", "PageB", "PagePopUp"}},
        {"show PageFixed", V{"PageA", "PageB"}, V{"PageA", "PageB", "PagePopUp", "PageFixed"}},
        {"show PageNoBack", V{"PageA", "PageB"}, V{"PageA", "PageB", "PagePopUp", "PageFixed", "PageNoBack"}},
        {"show PageQuiet", V{"PageA", "PageB"},
         V{"PageA", "PageB", "PagePopUp", "PageFixed", "PageNoBack", "PageQuiet"}},
        {"show PageA", V{"PageB", "PageA"}, V{"PageA", "PageB", "PagePopUp", "PageFixed", "PageNoBack", "PageQuiet"}},
        {"show PageHideOther", V{"PageB", "PageA", "PageHideOther"},
         V{"PagePopUp", "PageFixed", "PageNoBack", "PageQuiet", "PageHideOther"}},
        {"close", V{"PageB", "PageA"}, V{"PageA", "PagePopUp", "PageFixed", "PageNoBack", "PageQuiet"}},
        {"close PageB", V{"PageA"}, V{"PageA", "PagePopUp", "PageFixed", "PageNoBack", "PageQuiet"}},
        {"close", V{"PageA"}, V{"PageA", "PagePopUp", "PageFixed", "PageNoBack", "PageQuiet"}},
        {"close PagePopUp", V{"PageA"}, V{"PageA", "PageFixed", "PageNoBack", "PageQuiet"}},
        {"close PageA", V{}, V{"PageFixed", "PageNoBack", "PageQuiet"}},
    };
    // Asks in a fixed order, not in the order of showing, so the shown lists above must be written
    // in this same order to compare equal.
    auto shownNow = [] {
        std::vector<std::string> out;
        if (Shown<PageA>()) out.push_back("PageA");
        if (Shown<PageB>()) out.push_back("PageB");
        if (Shown<PagePopUp>()) out.push_back("PagePopUp");
        if (Shown<PageFixed>()) out.push_back("PageFixed");
        if (Shown<PageNoBack>()) out.push_back("PageNoBack");
        if (Shown<PageQuiet>()) out.push_back("PageQuiet");
        if (Shown<PageHideOther>()) out.push_back("PageHideOther");
        return out;
    };
    for (const Step& s : steps) {
        // Whatever is neither a show nor a plain "close" is taken as a close by name: substr(6)
        // cuts off "close " with its blank, so "close PageB" gives "PageB".
        const std::string act = s.action;
        if (act == "show PageA")
            TTUIPage::ShowPage<PageA>();
        else if (act == "show PageB")
            TTUIPage::ShowPage<PageB>();
        else if (act == "show PagePopUp")
            TTUIPage::ShowPage<PagePopUp>();
        else if (act == "show PageFixed")
            TTUIPage::ShowPage<PageFixed>();
        else if (act == "show PageNoBack")
            TTUIPage::ShowPage<PageNoBack>();
        else if (act == "show PageQuiet")
            TTUIPage::ShowPage<PageQuiet>();
        else if (act == "show PageHideOther")
            TTUIPage::ShowPage<PageHideOther>();
        else if (act == "close")
            TTUIPage::ClosePage();
        else
            TTUIPage::ClosePage(act.substr(6));
        EXPECT_EQ(Stack(), s.stack) << act;
        EXPECT_EQ(shownNow(), s.shown) << act;
    }
}

TEST_F(TTUIPageTest, ReshowThroughCloseClearsData) {
    TTUIPage::ShowPage<PageA>(std::any(1));
    TTUIPage::ShowPage<PageB>(std::any(2));
    // Closing hides PageB, which drops its 2, and shows PageA again without data, which replaces
    // its 1.
    TTUIPage::ClosePage();
    EXPECT_FALSE(TTUIPage::GetPage<PageA>()->_data().has_value());
    EXPECT_FALSE(TTUIPage::GetPage<PageB>()->_data().has_value());
}

TEST_F(TTUIPageTest, HidingAHiddenPageOnlyLeavesTheStack) {
    TTUIPage::ShowPage<PageA>();
    TTUIPage::ShowPage<PageB>();
    // Hidden directly, PageA is inactive but still on the stack. The log is cleared afterwards, so
    // it would show only what the close adds.
    TTUIPage::GetPage<PageA>()->Hide();
    log.clear();
    TTUIPage::ClosePage(TTUIPage::GetPage<PageA>());
    EXPECT_EQ(Stack(), (std::vector<std::string>{"PageB"}));
    EXPECT_TRUE(log.empty());  // no second ClearDate
}

TEST_F(TTUIPageTest, AfterASceneChangeTheViewIsMadeAgain) {
    TTUIPage::ShowPage<PageB>();
    engine->LoadScene(0);
    log.clear();
    // The page object is kept across scenes, but its view went with the old canvas. It must notice
    // this and wake a new view, hence a second Awake.
    TTUIPage::ShowPage<PageB>();
    EXPECT_EQ(log, (std::vector<std::string>{"PageB Awake"}));
    EXPECT_TRUE(TTUIPage::GetPage<PageB>()->gameObject);
}

TEST_F(TTUIPageTest, FailuresNeverCrash) {
    // An empty name is refused before the page is entered in the table, so the lookup finds
    // nothing.
    TTUIPage::ShowPage("", std::make_unique<PageNoView>());
    EXPECT_EQ(TTUIPage::GetPage<PageNoView>(), nullptr);
    TTUIPage::ClosePage("Nobody");
    TTUIPage::ClosePage<PageB>();
    TTUIPage::ShowPage<PageMissing>();
    // A missing template is a different failure: the page itself is registered, but it never
    // becomes active.
    ASSERT_NE(TTUIPage::GetPage<PageMissing>(), nullptr);
    EXPECT_FALSE(TTUIPage::GetPage<PageMissing>()->isActive());
    // A page without a view shows and hides as a flag only.
    TTUIPage::ShowPage<PageNoView>();
    PageNoView* v = TTUIPage::GetPage<PageNoView>();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isActive());
    v->Hide();
    EXPECT_FALSE(v->isActive());
    v->Active();
    EXPECT_TRUE(v->isActive());
}

TEST_F(TTUIPageTest, DelayedShowWithTheEngineLoader) {
    bool called = false;
    TTUIPage::ShowPage<PageB>([&] { called = true; });
    // The callback must not run inside the show call, even though the template is a small local
    // file.
    EXPECT_FALSE(called);
    Frames(3);
    EXPECT_TRUE(called);
    EXPECT_TRUE(TTUIPage::GetPage<PageB>()->isAsyncUI);
    EXPECT_TRUE(Shown<PageB>());
}

TEST_F(TTUIPageTest, DelayedLoadTimesOutInRealTimeButALateCompletionStillShows) {
    std::function<void(std::shared_ptr<core::TemplateAsset>)> pending;
    // Keeps the completion callback without calling it, so loading stays unfinished until the test
    // decides.
    TTUIPage::delegateAsyncLoadUI = [&](const std::string&, auto done) { pending = done; };
    TTUIPage::ShowPage<PageB>([] {});
    // At 1/30 s a frame, 299 frames stay just under 10 s and 302 go just over, so the time-out is
    // pinned between them.
    Frames(299);
    EXPECT_FALSE(LogHas("timeout"));
    Frames(3);
    EXPECT_TRUE(LogHas("[UI] WTF async load your ui prefab timeout!"));
    ASSERT_TRUE(pending);
    // The time-out only logs. A completion that arrives afterwards is still accepted and brings
    // the page up.
    pending(core::Resources::Load<core::TemplateAsset>("UIPrefab/page"));
    EXPECT_TRUE(Shown<PageB>());
}

}  // namespace
