// Back navigation: the stack and its stale entries, the empty-stack rule per
// scene, the quit dialog's pause, its fade-in guard and its language, Escape,
// one instance.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "game/data/MyInfoData.h"
#include "game/frame/AndroidBack.h"
#include "game/frame/PopupFixture.h"
#include "game/frame/TextView.h"
#include "game/services/GameAnalysticCtrl.h"
#include "platform/ui/Text.h"

namespace {

using popup_test::PopupTest;

// Base for the suites below. It makes the back object and a canvas before each test body, and the
// parameterised suites inherit both along with the helpers.
class AndroidBackTest : public PopupTest {
protected:
    AndroidBackTest() {
        back = Back();
        canvas = Canvas();
    }
    // Goes by the input flags, not by alpha. A hide clears them at once while the fade still runs,
    // so this can be checked right after the call.
    [[nodiscard]] static bool Shown(const ui::CanvasGroup* g) { return g->interactable && g->blocksRaycasts; }
    // In these tests build index 0 is the menu and 5 the offline scene.
    [[nodiscard]] static int ActiveScene() { return core::SceneManager::GetActiveScene()->buildIndex(); }

    // A plain pointer: a test that destroys the object must assign a new one before using it
    // again.
    AndroidBack* back = nullptr;
    ui::RectTransform* canvas = nullptr;
};

// Checks the references the dialog needs and its resting state, transparent and not interactable,
// which the other tests start from.
TEST_F(AndroidBackTest, TheShippedTemplateWiresItsDialog) {
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(AndroidBack::instance.Get(), back);
    ASSERT_TRUE(back->backGoup && back->noBt && back->yesBt && back->shadowImg);
    EXPECT_FALSE(back->backGoup->interactable);
    EXPECT_FLOAT_EQ(back->backGoup->alpha, 0.0f);
    // Kept across loads, with its stack.
    back->PushBackStack(Popup("p", canvas), nullptr);
    engine->LoadScene(5);
    EXPECT_EQ(AndroidBack::instance.Get(), back);
    EXPECT_EQ(back->uiStack.size(), 1u);
}

// The first back hides the upper copy and removes one entry, 3 to 2. The second finds the other
// copy already hidden, skips it and closes the popup below in the same press, 2 to 0. Each press
// makes one click sound.
TEST_F(AndroidBackTest, APopupPushedTwiceIsHiddenOnceThenSkippedForTheNextOne) {
    ui::CanvasGroup* below = Popup("below", canvas);
    ui::CanvasGroup* twice = Popup("twice", canvas);
    back->PushBackStack(below, nullptr);
    back->PushBackStack(twice, nullptr);
    back->PushBackStack(twice, nullptr);
    ASSERT_EQ(back->uiStack.size(), 3u);

    back->OnClickAndroidBakc();
    EXPECT_FALSE(Shown(twice));
    EXPECT_TRUE(Shown(below));
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(back->uiStack.size(), 2u);

    back->OnClickAndroidBakc();
    EXPECT_FALSE(Shown(below));
    EXPECT_EQ(Clicks(), 2);
    EXPECT_TRUE(back->uiStack.empty());

    // The default hide: the pop-up animation and a half-second fade to nothing.
    Seconds(0.5f);
    EXPECT_NEAR(below->alpha, 0.0f, 1e-5f);
    EXPECT_NEAR(below->transform()->localScale().x, 0.0f, 1e-5f);
}

// A name for the test output and the way a pushed popup is made unusable. It is spoiled after the
// push, so the stack still holds the entry when back is pressed.
struct StaleCase {
    const char* name;
    std::function<void(ui::CanvasGroup*)> spoil;
};

class StaleEntryTest : public AndroidBackTest, public testing::WithParamInterface<StaleCase> {};

// One press must pass over the spoiled top entry and still close the live popup, so the player
// never needs an extra press for something that cannot be seen or used.
TEST_P(StaleEntryTest, IsSkippedAndTheLivePopupBelowCloses) {
    ui::CanvasGroup* live = Popup("live", canvas);
    ui::CanvasGroup* stale = Popup("stale", canvas);
    back->PushBackStack(live, nullptr);
    back->PushBackStack(stale, nullptr);
    GetParam().spoil(stale);

    back->OnClickAndroidBakc();
    EXPECT_FALSE(Shown(live));
    EXPECT_EQ(Clicks(), 1);  // one hide, no sound for the skipped entry
    EXPECT_TRUE(back->uiStack.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StaleEntryTest,
    testing::Values(StaleCase{"destroyed", [](ui::CanvasGroup* g) { core::DestroyImmediate(g->gameObject()); }},
                    StaleCase{"inactive", [](ui::CanvasGroup* g) { g->gameObject()->SetActive(false); }},
                    StaleCase{"inactiveParent",
                              [](ui::CanvasGroup* g) {
                                  // Here the popup's own active flag stays set and only its parent
                                  // is switched off, so looking at that flag alone would miss this
                                  // case.
                                  auto* holder = core::GameObject::CreateWith<ui::RectTransform>("holder");
                                  g->transform()->SetParent(holder->transform(), false);
                                  holder->SetActive(false);
                              }},
                    StaleCase{"notInteractable", [](ui::CanvasGroup* g) { g->interactable = false; }}),
    [](const testing::TestParamInfo<StaleCase>& info) { return std::string(info.param.name); });

// A callback replaces the default hide completely: no click sound, no change to the input flags,
// no animation. Closing the popup is then up to the callback.
TEST_F(AndroidBackTest, AnEntryWithACallbackRunsOnlyTheCallback) {
    ui::CanvasGroup* popup = Popup("revive", canvas);
    int calls = 0;
    back->PushBackStack(popup, [&] { ++calls; });
    back->OnClickAndroidBakc();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Clicks(), 0);
    EXPECT_TRUE(Shown(popup));
    // The default hide takes half a second, so waiting that long would reveal one that had been
    // started by mistake.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(popup->alpha, 1.0f);
    EXPECT_FLOAT_EQ(popup->transform()->localScale().x, 1.0f);
}

// The failing entry must be off the stack although its callback threw. If it stayed, the second
// press would run it again and never reach the popup below.
TEST_F(AndroidBackTest, ACallbackThatThrowsIsReportedAndTheNextBackStillWorks) {
    ui::CanvasGroup* below = Popup("below", canvas);
    back->PushBackStack(below, nullptr);
    back->PushBackStack(Popup("bad", canvas), [] { throw std::runtime_error("no continue step"); });
    back->OnClickAndroidBakc();
    EXPECT_TRUE(ErrorContains("no continue step"));
    back->OnClickAndroidBakc();
    EXPECT_FALSE(Shown(below));
}

// Each row: the scene, what the stack holds, and whether the menu scene is loaded.
struct EmptyCase {
    const char* name;
    int scene;
    // How many entries with a null group are pushed before back is pressed.
    int staleEntries;
    bool loadsMenu;
};

class EmptyStackTest : public AndroidBackTest, public testing::WithParamInterface<EmptyCase> {};

// Stale entries alone count as an empty stack: three of them are dropped in one press with a
// single click, and the scene rule then applies as if nothing had been pushed.
TEST_P(EmptyStackTest, PlaysTheClickAndOnlyTheOfflineSceneGoesBackToTheMenu) {
    const EmptyCase& c = GetParam();
    engine->LoadScene(c.scene);
    for (int i = 0; i < c.staleEntries; ++i) back->PushBackStack(nullptr, nullptr);
    back->OnClickAndroidBakc();
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(back->uiStack.empty());
    EXPECT_EQ(ActiveScene(), c.scene);  // asynchronous: not in this call
    // Gives the asynchronous load time to finish; the rows that stay put wait as well, to show
    // that no load was under way.
    Frames(10);
    EXPECT_EQ(ActiveScene(), c.loadsMenu ? 0 : c.scene);
    // The back object outlives the change of scene, so the pointer taken before it is still good.
    EXPECT_EQ(AndroidBack::instance.Get(), back);
}

INSTANTIATE_TEST_SUITE_P(Scenes, EmptyStackTest,
                         testing::Values(EmptyCase{"menu", 0, 0, false}, EmptyCase{"offline", 5, 0, true},
                                         EmptyCase{"menuOnlyStale", 0, 3, false},
                                         EmptyCase{"offlineOnlyStale", 5, 3, true}),
                         [](const testing::TestParamInfo<EmptyCase>& info) { return std::string(info.param.name); });

// With 200000 entries, a skip that called itself once per entry could exhaust the call stack. The
// live popup at the bottom shows that the whole run was walked within one press.
TEST_F(AndroidBackTest, AVeryLongRunOfStaleEntriesIsWalkedWithoutDeepCalls) {
    ui::CanvasGroup* live = Popup("live", canvas);
    back->PushBackStack(live, nullptr);
    for (int i = 0; i < 200000; ++i) back->PushBackStack(nullptr, nullptr);
    back->OnClickAndroidBakc();
    EXPECT_FALSE(Shown(live));
    EXPECT_TRUE(back->uiStack.empty());
}

// isOnlyMainShow asks whether a stacked popup is active in the scene, while GetUpestPanel goes by
// the interactable flag. An inactive popup that is still interactable therefore gets a different
// answer from each.
TEST_F(AndroidBackTest, OpenAndUpmostLookAtDifferentThings) {
    ui::CanvasGroup* hiddenInScene = Popup("inactive", canvas);
    back->PushBackStack(hiddenInScene, nullptr);
    hiddenInScene->gameObject()->SetActive(false);
    // Not open, yet the upmost interactable group.
    EXPECT_TRUE(back->isOnlyMainShow());
    EXPECT_EQ(back->GetUpestPanel(), hiddenInScene);
    // With this flag off as well, neither query finds the popup, though its entry was never taken
    // off by a back press.
    hiddenInScene->interactable = false;
    EXPECT_EQ(back->GetUpestPanel(), nullptr);
    ui::CanvasGroup* open = Popup("open", canvas);
    back->PushBackStack(open, nullptr);
    EXPECT_FALSE(back->isOnlyMainShow());
    back->ClearStack();
    EXPECT_TRUE(back->isOnlyMainShow());
}

// Follows one full round of the dialog in a match: Show switches off the tanks' AI and the
// joystick at once, the finished fade stops time, and "No" undoes all of it.
TEST_F(AndroidBackTest, TheQuitDialogHoldsTheMatchAndStopsTimeOnceFadedIn) {
    // Creates the match control whose two AI switches the dialog holds; without it Show leaves
    // time and input alone.
    TestCtrl::init();
    ui::CanvasGroup* popup = Popup("popup", canvas);
    back->PushBackStack(popup, nullptr);
    back->Show(back->backGoup.Get());
    EXPECT_FALSE(TestCtrl::instance->ai攻击());
    EXPECT_FALSE(TestCtrl::instance->ai移动());
    EXPECT_TRUE(JoystickInputSystem::noMove);
    EXPECT_TRUE(back->isStoping);

    // The back action does nothing while it fades in.
    back->OnClickAndroidBakc();
    EXPECT_TRUE(Shown(popup));
    EXPECT_EQ(back->uiStack.size(), 1u);
    EXPECT_EQ(Clicks(), 0);

    // As long as the fade-in. Its completion clears isStoping and sets the time scale to 0.
    Seconds(0.5f);
    EXPECT_FALSE(back->isStoping);
    EXPECT_FLOAT_EQ(core::Time::timeScale(), 0.0f);
    EXPECT_NEAR(back->backGoup->alpha, 1.0f, 1e-5f);

    // "No" lets the match run again.
    back->noBt->Press();
    EXPECT_TRUE(TestCtrl::instance->ai攻击());
    EXPECT_TRUE(TestCtrl::instance->ai移动());
    EXPECT_FALSE(JoystickInputSystem::noMove);
    EXPECT_FLOAT_EQ(core::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown(back->backGoup.Get()));
    // The popup pushed before the dialog kept its place on the stack, so the back action works on
    // it again.
    back->OnClickAndroidBakc();
    EXPECT_FALSE(Shown(popup));
}

// "No" at any moment of the fade-in, at its end or after it.
TEST_F(AndroidBackTest, ClosingTheQuitDialogAnyTimeGivesBackTheMatchAndTheBackKey) {
    // 0 presses "No" before a single frame has passed, 14 to 16 lie around the end of the fade,
    // and 30 is well after it.
    for (int frames : {0, 1, 7, 14, 15, 16, 30}) {
        SCOPED_TRACE(frames);
        TestCtrl::init();
        TestCtrl::instance->ai攻击(true);
        // The two switches differ on purpose: a Hide that simply turned both on would pass with
        // equal values but fails here.
        TestCtrl::instance->ai移动(false);  // the match had its tanks standing already
        back->Show(back->backGoup.Get());
        Frames(frames);
        back->noBt->Press();
        EXPECT_FALSE(back->isStoping);
        EXPECT_TRUE(TestCtrl::instance->ai攻击());
        EXPECT_FALSE(TestCtrl::instance->ai移动());
        EXPECT_FALSE(JoystickInputSystem::noMove);
        EXPECT_FLOAT_EQ(core::Time::timeScale(), 1.0f);
        // If the fade's completion outlived the Hide, it would set the time scale to 0 during this
        // second, with no dialog left to set it back.
        Seconds(1.0f);  // nothing left over stops time later
        EXPECT_FLOAT_EQ(core::Time::timeScale(), 1.0f);

        // The back key still closes a pop-up, then opens the dialog again.
        ui::CanvasGroup* popup = Popup("popup", canvas);
        back->PushBackStack(popup, nullptr);
        Press(input::KeyCode::Escape);
        EXPECT_FALSE(Shown(popup));
        // The stack is empty by now, so the second Escape opens the dialog.
        Press(input::KeyCode::Escape);
        EXPECT_TRUE(Shown(back->backGoup.Get()));
        Seconds(0.6f);
        EXPECT_FLOAT_EQ(core::Time::timeScale(), 0.0f);
        Press(input::KeyCode::Escape);
        EXPECT_FALSE(Shown(back->backGoup.Get()));
        EXPECT_FLOAT_EQ(core::Time::timeScale(), 1.0f);
        EXPECT_FALSE(TestCtrl::instance->ai移动());
        // Lets the fade-out end, so the next round begins with the dialog at rest.
        Seconds(0.6f);
    }
}

// The first Show remembers the switches and turns them off. If the second stored them again it
// would remember "off", and Hide would leave the tanks and the joystick stopped.
TEST_F(AndroidBackTest, ShownTwiceTheDialogStillGivesBackWhatWasThereBeforeTheFirst) {
    TestCtrl::init();
    ui::CanvasGroup* dialog = back->backGoup.Get();
    back->Show(dialog);
    Frames(5);
    back->Show(dialog);  // ends the first fade without its completion
    // The second fade has only begun, so the back action must still be held.
    EXPECT_TRUE(back->isStoping);
    Seconds(0.6f);
    EXPECT_FALSE(back->isStoping);
    EXPECT_FLOAT_EQ(core::Time::timeScale(), 0.0f);
    back->Hide(dialog);
    EXPECT_TRUE(TestCtrl::instance->ai攻击());
    EXPECT_TRUE(TestCtrl::instance->ai移动());
    EXPECT_FALSE(JoystickInputSystem::noMove);
    EXPECT_FLOAT_EQ(core::Time::timeScale(), 1.0f);
}

// Checks the wording against the real language tables, and that one and the same dialog follows a
// change of language.
TEST_F(AndroidBackTest, TheQuitDialogSpeaksThePlayersLanguage) {
    MyInfoData::Reset();  // the shipped tables instead of the fixture's small ones
    ASSERT_TRUE(MyInfoData::Init()) << MyInfoData::loadError();
    // Labels fetch their rows when made, so the dialog is made again over the table.
    core::DestroyImmediate(back->gameObject());
    back = Back();
    ASSERT_NE(back, nullptr);
    core::Transform* box = back->backGoup->transform()->Find("bk");
    ASSERT_NE(box, nullptr);
    // The argument takes in inactive children too. A label without a TextView would keep its
    // built-in wording in every language, so the failure prints its name.
    for (ui::Text* text : box->gameObject()->GetComponentsInChildren<ui::Text>(true))
        EXPECT_NE(text->gameObject()->GetComponent<TextView>(), nullptr) << text->gameObject()->name();

    struct Case {
        Language language;
        const char* question;
        const char* no;
        const char* yes;
    };
    for (const Case& c : {Case{Language::English, "Quit the game?", "No", "Yes"},
                          Case{Language::CNSimple, "确定要退出游戏吗？", "取消", "确定"}}) {
        // The dialog is not made again between the two cases, so labels already on screen have to
        // pick up the new language.
        GlobalPersistanceData::SetCurrentLanguage(c.language);
        auto shown = [&](const char* path) {
            core::Transform* node = box->Find(path);
            // A renamed or moved node then shows up as a readable mismatch instead of a null
            // access.
            return node ? node->gameObject()->GetComponent<ui::Text>()->text : std::string("(missing)");
        };
        EXPECT_EQ(shown("title"), c.question);
        EXPECT_EQ(shown("no/Text"), c.no);
        EXPECT_EQ(shown("yes/Text"), c.yes);
    }
}

// No TestCtrl::init here, so there is no match to hold: the dialog may show, but isStoping, the
// joystick switch and the time scale stay as they were, even after the fade has ended.
TEST_F(AndroidBackTest, OutsideAMatchTheDialogLeavesTimeAndTheSwitchesAlone) {
    back->Show(back->backGoup.Get());
    EXPECT_FALSE(back->isStoping);
    EXPECT_FALSE(JoystickInputSystem::noMove);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(core::Time::timeScale(), 1.0f);
    back->Hide(back->backGoup.Get());
    EXPECT_FLOAT_EQ(core::Time::timeScale(), 1.0f);
}

// A hide takes alpha and scale down to 0. Showing the dialog three frames into that must end the
// old animation, or it would go on pulling both values down against the new one.
TEST_F(AndroidBackTest, TheDialogShowsWholeAgainAfterAHide) {
    ui::CanvasGroup* dialog = back->backGoup.Get();
    back->Show(dialog);
    Seconds(0.6f);
    back->Hide(dialog);
    Frames(3);  // still fading out
    back->Show(dialog);
    Seconds(0.6f);
    EXPECT_NEAR(dialog->alpha, 1.0f, 1e-5f);
    EXPECT_NEAR(dialog->transform()->localScale().x, 1.0f, 1e-5f);
    EXPECT_TRUE(Shown(dialog));
}

// "No" hides the dialog in both rounds, but the dim image stays enabled in the main menu and is
// switched off elsewhere.
TEST_F(AndroidBackTest, NoHidesTheDialogAndDropsTheDimOutsideTheMainMenu) {
    for (bool isMain : {true, false}) {
        SCOPED_TRACE(isMain);
        Tool().isMain = isMain;
        // Set in each round so that the result depends on isMain alone.
        back->shadowImg->SetEnabled(true);
        back->Show(back->backGoup.Get());
        back->noBt->Press();
        EXPECT_FALSE(Shown(back->backGoup.Get()));
        EXPECT_EQ(back->shadowImg->enabled(), isMain);
    }
}

// The quit is recorded by the device as a request, so it can be read here while the test keeps
// running.
TEST_F(AndroidBackTest, YesQuitsThroughThePlatform) {
    back->Show(back->backGoup.Get());
    back->yesBt->Press();
    EXPECT_TRUE(core::CurrentDevice().QuitRequested());
}

// Each row: what is on screen, the scene, and what Escape leaves.
struct EscapeCase {
    const char* name;
    int scene;
    // Decides only whether the popup is put on the stack. It is on screen in each row, which is
    // why expectPopup is true even where nothing was pushed.
    bool popupOpen;
    bool dialogShown;
    bool expectDialog;
    bool expectPopup;
    int expectScene;
};

class EscapeTest : public AndroidBackTest, public testing::WithParamInterface<EscapeCase> {};

// The rows fix the order of choice: a dialog on screen hides first, then a stacked popup closes,
// and only with neither does the scene decide between opening the dialog and going to the menu.
TEST_P(EscapeTest, RunsTheBackActionOrTheQuitDialog) {
    const EscapeCase& c = GetParam();
    engine->LoadScene(c.scene);
    // Asks for a canvas after the scene load, since the fixture's own was made before it.
    ui::CanvasGroup* popup = Popup("popup", Canvas());
    if (c.popupOpen) back->PushBackStack(popup, nullptr);
    if (c.dialogShown) {
        back->Show(back->backGoup.Get());
        Seconds(0.6f);
    }
    Press(input::KeyCode::Escape);
    // Dialog and popup are checked at once, because their flags change within the key press; the
    // scene is checked only after some frames.
    EXPECT_EQ(Shown(back->backGoup.Get()), c.expectDialog);
    EXPECT_EQ(Shown(popup), c.expectPopup);
    Frames(10);
    EXPECT_EQ(ActiveScene(), c.expectScene);
}

INSTANTIATE_TEST_SUITE_P(Cases, EscapeTest,
                         testing::Values(EscapeCase{"nothingOpenOpensTheDialog", 0, false, false, true, true, 0},
                                         EscapeCase{"aPopupClosesFirst", 0, true, false, false, false, 0},
                                         EscapeCase{"theDialogShowingHides", 0, false, true, false, true, 0},
                                         EscapeCase{"theDialogGoesBeforeAPopup", 0, true, true, false, true, 0},
                                         EscapeCase{"offlineSceneGoesToTheMenu", 5, false, false, false, true, 0}),
                         [](const testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

// Three presses: the first opens the dialog, the second falls into the fade and is ignored, and
// the third, half a second later, closes it and lets time run.
TEST_F(AndroidBackTest, EscapeDuringTheDialogsFadeInDoesNothing) {
    TestCtrl::init();
    Press(input::KeyCode::Escape);
    EXPECT_TRUE(back->isStoping);
    Press(input::KeyCode::Escape);
    EXPECT_TRUE(Shown(back->backGoup.Get()));
    Seconds(0.5f);
    Press(input::KeyCode::Escape);
    EXPECT_FALSE(Shown(back->backGoup.Get()));
    EXPECT_FLOAT_EQ(core::Time::timeScale(), 1.0f);
}

TEST_F(AndroidBackTest, ASecondObjectDestroysItselfAndTheFirstKeepsItsStack) {
    back->PushBackStack(Popup("p", canvas), nullptr);
    AndroidBack* second = Back();
    ASSERT_NE(second, nullptr);
    // The object is gone after the next frame and a plain pointer would dangle. The reference can
    // still be tested then.
    core::Ref<core::GameObject> secondObject(second->gameObject());
    Frames(1);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(AndroidBack::instance.Get(), back);
    EXPECT_EQ(back->uiStack.size(), 1u);
    // Only the first answers Escape.
    Press(input::KeyCode::Escape);
    EXPECT_TRUE(back->uiStack.empty());
    // One press, one click: the surplus object added no answer of its own.
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(AndroidBackTest, PlayTimeMarksFollowGameTime) {
    std::vector<std::string> marks;
    // The callback holds a reference to the local list, so it must be detached before the test
    // returns. Marks of other layers are ignored.
    GameAnalysticCtrl::AttachService([&](const std::string& layer, const std::string& mark, const std::string&) {
        if (layer == "GameTime") marks.push_back(mark);
    });
    // Just short of the first mark at 15 seconds.
    Seconds(14.9f);
    EXPECT_TRUE(marks.empty());
    // Time standing still holds the marks.
    core::Time::SetTimeScale(0.0f);
    Seconds(5.0f);
    EXPECT_TRUE(marks.empty());
    core::Time::SetTimeScale(1.0f);
    // The five stopped seconds do not count: 14.9 + 0.2 = 15.1 passes the first mark only.
    Seconds(0.2f);
    EXPECT_EQ(marks, (std::vector<std::string>{"15s"}));
    // 15.1 + 45 = 60.1, which passes 35 and 60 in one stretch; each mark is sent once and in
    // order.
    Seconds(45.0f);
    EXPECT_EQ(marks, (std::vector<std::string>{"15s", "35s", "60s"}));
    GameAnalysticCtrl::AttachService({});
    // The play-time state is not part of the fixture's objects, so it is reset here to keep later
    // tests from inheriting it.
    GameAnalysticCtrl::ResetForTests();
}

}  // namespace
