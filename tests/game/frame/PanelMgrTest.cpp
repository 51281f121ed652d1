// Panels: the hook orders of a new and a re-opened panel, layers, stale entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frame/GameFrameTypes.h"
#include "game/frame/PanelMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

namespace {

// Drives PanelMgr with a probe panel whose overrides append to a shared list, so that a test can
// compare the exact order of hooks. The panels are created from templates and cannot reach the
// fixture, so this pointer leads them to its list; the fixture sets it in its constructor and
// clears it in its destructor. The templates are small JSON files in the test's own folder, and
// the scene is a hand-built canvas with two layers. Tests about a later step clear the list after
// opening.
std::vector<std::string>* g_hooks = nullptr;

class ProbePanel : public PanelBase {
public:
    void Init(std::vector<std::any> a) override {
        Note("Init");
        // The note comes first, so "Init" stands in the list before anything the base call may
        // trigger. The arguments are passed on because tests read them back from args.
        PanelBase::Init(std::move(a));
    }
    void OnActive() override { Note("OnActive"); }
    void OnShowing() override { Note("OnShowing"); }
    void OnShowed() override { Note("OnShowed"); }
    // Show and Hide are replaced without calling the base, so whatever PanelBase does in them
    // plays no part in these tests.
    void Show() override { Note("Show"); }
    void Hide() override { Note("Hide"); }
    void OnClosing() override {
        // The panel looks itself up while closing, so the recorded text tells on which side of its
        // removal from the registry the hook ran.
        Note(std::string("OnClosing registered=") + (PanelMgr::GetPage<ProbePanel>() ? "yes" : "no"));
    }
    void OnClosed() override {
        Note(std::string("OnClosed registered=") + (PanelMgr::GetPage<ProbePanel>() ? "yes" : "no"));
    }
    static void Note(const std::string& s) {
        if (g_hooks) g_hooks->push_back(s);
    }
};

class PanelMgrTest : public testing_support::EngineTest {
protected:
    PanelMgrTest() {
        core::RegisterCoreTypes();
        ui::RegisterTypes();
        RegisterGameFrameTypes();
        // The fixture is built anew for each test, but the type is registered once per process.
        static bool registered = false;
        if (!registered) {
            core::RegisterType<ProbePanel, PanelBase>("ProbePanel");
            registered = true;
        }
        g_hooks = &hooks;
        // Layer 1 puts the probe under "Tips". The "bare" template has no behaviour and serves the
        // failure test.
        assets.Write("resources/UIPrefab/probe.json",
                     R"({"name":"probe","rect":{},"components":[{"type":"ProbePanel","layer":1}]})");
        assets.Write("resources/UIPrefab/bare.json", R"({"name":"bare","rect":{}})");
        engine->CreateScene("menu", 0);
        auto* canvas = core::GameObject::CreateWith<ui::RectTransform>("Canvas");
        canvas->AddComponent<ui::Canvas>();
        core::GameObject::CreateWith<ui::RectTransform>("Panel", canvas->transform());
        core::GameObject::CreateWith<ui::RectTransform>("Tips", canvas->transform());
    }
    // Runs before the hooks vector and the base fixture go, so a hook called during their teardown
    // is dropped instead of writing to a dead vector.
    ~PanelMgrTest() override { g_hooks = nullptr; }

    ProbePanel* Open() { return PanelMgr::Instance().OpenPanel<ProbePanel>("UIPrefab/probe", {std::any(7)}); }

    std::vector<std::string> hooks;
};

TEST_F(PanelMgrTest, NewPanelSeesFourHooksAndSitsNamedUnderItsLayer) {
    ProbePanel* panel = Open();
    ASSERT_NE(panel, nullptr) << (errors().empty() ? "" : errors().front());
    EXPECT_EQ(hooks, (std::vector<std::string>{"Init", "OnActive", "OnShowing", "OnShowed", "Show"}));
    // The object takes the class name, not the template's "probe"; ClosePanel finds it by that
    // same name.
    EXPECT_EQ(panel->gameObject()->name(), "ProbePanel");
    EXPECT_EQ(panel->transform()->parent()->gameObject()->name(), "Tips");
    EXPECT_EQ(panel->panelObj.Get(), panel->gameObject());
    ASSERT_EQ(panel->args.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(panel->args[0]), 7);
}

TEST_F(PanelMgrTest, ReopenRunsInitAndShowOnlyAndReactivates) {
    ProbePanel* first = Open();
    first->gameObject()->SetActive(false);
    hooks.clear();
    // Opened without arguments on purpose: the 7 of the first opening must not linger in args.
    ProbePanel* second = PanelMgr::Instance().OpenPanel<ProbePanel>("UIPrefab/probe");
    EXPECT_EQ(second, first);
    EXPECT_TRUE(second->gameObject()->activeSelf());
    EXPECT_EQ(hooks, (std::vector<std::string>{"Init", "OnActive", "Show"}));
    EXPECT_TRUE(second->args.empty());
}

TEST_F(PanelMgrTest, StaleEntryIsReplacedByAFreshPanel) {
    ProbePanel* first = Open();
    core::Destroy(first->gameObject());
    // Destruction is finished by the frame, leaving the manager with an entry for a dead object.
    // The full hook list then shows that a new panel was made and not the old one reopened.
    Frames(1);
    hooks.clear();
    ProbePanel* second = Open();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(hooks, (std::vector<std::string>{"Init", "OnActive", "OnShowing", "OnShowed", "Show"}));
}

TEST_F(PanelMgrTest, CloseRunsClosingWhileRegisteredAndClosedAfter) {
    Open();
    hooks.clear();
    PanelMgr::Instance().ClosePanel("ProbePanel");
    EXPECT_EQ(hooks, (std::vector<std::string>{"OnClosing registered=yes", "OnClosed registered=no"}));
    EXPECT_EQ(PanelMgr::GetPage<ProbePanel>(), nullptr);
}

TEST_F(PanelMgrTest, DelayedCloseWaitsInGameTime) {
    ProbePanel* panel = Open();
    panel->Close(2.0f);
    // At 1/30 s a frame, 50 frames are about 1.67 s, short of the 2 s delay; the 15 further ones
    // bring it to about 2.17 s.
    Frames(50);
    EXPECT_NE(PanelMgr::GetPage<ProbePanel>(), nullptr);
    Frames(15);
    EXPECT_EQ(PanelMgr::GetPage<ProbePanel>(), nullptr);
}

TEST_F(PanelMgrTest, DisableHidesButKeepsTheObjectActive) {
    ProbePanel* panel = Open();
    hooks.clear();
    panel->Disable();
    EXPECT_EQ(hooks, (std::vector<std::string>{"Hide"}));
    EXPECT_TRUE(panel->gameObject()->activeSelf());
}

TEST_F(PanelMgrTest, TemplateWithoutItsBehaviourLeavesNothingBehind) {
    const size_t before = engine->objectCount();
    // Makes the manager first, so its own object is already counted in withMgr and only leftovers
    // of the failed openings could change the number.
    PanelMgr::Instance();
    const size_t withMgr = engine->objectCount();
    EXPECT_EQ(PanelMgr::Instance().OpenPanel<ProbePanel>("UIPrefab/bare"), nullptr);
    EXPECT_EQ(PanelMgr::Instance().OpenPanel<ProbePanel>("UIPrefab/missing"), nullptr);
    // Gives a clone that was made and then rejected the frame it needs to disappear.
    Frames(1);
    EXPECT_EQ(engine->objectCount(), withMgr);
    EXPECT_GE(withMgr, before);
    EXPECT_EQ(core::GameObject::Find("bare(Clone)"), nullptr);
}

TEST_F(PanelMgrTest, UnknownNamesDoNothing) {
    PanelMgr::Instance().ClosePanel("Nope");
    PanelMgr::Instance().ActivePanel("Nope");
    PanelMgr::Instance().DisablePanel("Nope");
    EXPECT_TRUE(hooks.empty());
}

TEST_F(PanelMgrTest, AfterASceneChangeTheOldPanelIsGone) {
    // The replacement scene is empty, so a panel found after the load could only be the old one.
    assets.Write("scenes/0.json", R"({"name":"other","objects":[]})");
    Open();
    engine->LoadScene(0);
    Frames(1);
    EXPECT_EQ(PanelMgr::GetPage<ProbePanel>(), nullptr);
}

}  // namespace
