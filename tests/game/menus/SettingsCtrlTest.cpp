// The settings screen and the language list, opened on their own templates: the
// sliders' snapping and what they save, the layout switch, the privacy button,
// and a language pick that switches every label of the open screens.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "game/data/ProfileFixture.h"
#include "game/frame/GameFrameTypes.h"
#include "game/frame/OwnedEvents.h"
#include "game/frame/PanelMgr.h"
#include "game/frame/TextView.h"
#include "game/frame/TextViewTypes.h"
#include "game/menus/SelectLanguage.h"
#include "game/menus/SelectLanguageItemCtrl.h"
#include "game/menus/SettingsCtrl.h"
#include "game/services/PlatformFactory.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Backend.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Widgets.h"

namespace {

// A platform whose privacy form can be asked for, counting the asks.
class PrivacyPlatform final : public PlatformFactory {
public:
    // The flag is fixed for the platform's lifetime, so a test that wants the other answer
    // installs a new platform through SetInstance().
    explicit PrivacyPlatform(bool enabled) : enabled_(enabled) {}
    bool isPrivacySettingsButtonEnabled() override { return enabled_; }
    void PresentCMPForm() override { ++forms; }
    // Static because the factory takes ownership of the platform by unique_ptr. The count can be
    // read without a pointer to it and carries on when another platform is installed.
    static inline int forms = 0;

private:
    bool enabled_;
};

// The two screens' text rows in Chinese and English.
TankGameData Texts() {
    // Starts from the small tables and replaces just the text rows. Each row holds different
    // Chinese and English text, which the language test needs to tell a switched label from one
    // left alone.
    TankGameData d = profile_test::SmallTables();
    d._TextConfig = profile_test::Rows<TextConfig>({
        {"390", "设置", "", "Settings"},
        {"391", "音效", "", "Sound effects"},
        {"392", "特效", "", "Effects"},
        {"393", "坦克阴影", "", "Tank shadows"},
        {"394", "左手操作", "", "Left-handed"},
        {"395", "语言", "", "Language"},
        {"396", "隐私设置", "", "Privacy"},
        {"397", "低", "", "Low"},
        {"398", "高", "", "High"},
    });
    return d;
}

// Builds a bare scene with a canvas and its layers, then opens the real settings template in it.
// Tests change widgets or profile values, read both back, and call Restart() where they need to
// know that a value reached the save and not just memory.
class SettingsTest : public profile_test::ProfileTest {
protected:
    SettingsTest() {
        // The types are registered and the asset roots set here, before Open() builds a screen
        // from its template.
        core::RegisterCoreTypes();
        render::RegisterTypes();
        ui::RegisterTypes();
        RegisterGameFrameTypes();
        RegisterTextViewTypes();
        core::SetAssetRoots({assets.path(), TANK_ASSETS_DIR, TANK_GENERATED_DIR});
        UseTables(Texts());
        // The counter outlives a single test, so it is zeroed before each one.
        PrivacyPlatform::forms = 0;
        PlatformFactory::SetInstance(std::make_unique<PrivacyPlatform>(true));
        engine->CreateScene("menu", 0);
        auto* canvas = core::GameObject::CreateWith<ui::RectTransform>("Canvas");
        canvas->AddComponent<ui::Canvas>();
        // Opened screens hang under this object, and its name is part of the paths the language
        // test looks up, such as /Canvas/Panel/SettingsCtrl/bk/title.
        core::GameObject::CreateWith<ui::RectTransform>("Panel", canvas->transform());
        core::GameObject::CreateWith<ui::RectTransform>("Tips", canvas->transform());
        // The language test relies on starting in English: it expects that item to be on and a
        // second pick of it to raise nothing.
        GlobalPersistanceData::SetCurrentLanguage(Language::English);
    }
    // Drops this fixture's platform so that it does not stay installed for the next test.
    ~SettingsTest() override { PlatformFactory::SetInstance(nullptr); }

    // Returns after one frame, when the fade-in may still be running. Tests that check full
    // opacity or paint the screen run 20 more frames. The result can be null, so callers that use
    // it assert first.
    SettingsCtrl* Open() {
        SettingsCtrl* panel = PanelMgr::Instance().OpenPanel<SettingsCtrl>(SettingsCtrl::kResource);
        Frames(1);  // its first-frame wiring
        return panel;
    }
    // Fetches the instance on each call, so reads after Restart() do not go through a reference
    // taken before it.
    static GlobalPersistanceData& Profile() { return GlobalPersistanceData::Instance(); }

    // Every text widget under the open panels that a person can see, by its path.
    static std::map<std::string, std::string> VisibleTexts() {
        // Stays empty when there is no canvas. Visible here means active in the hierarchy and not
        // blank; the alpha of a canvas group is not looked at.
        std::map<std::string, std::string> out;
        core::GameObject* layer = core::GameObject::Find("Canvas");
        if (layer) Collect(*layer->transform(), "", out);
        return out;
    }
    // Walks depth first and extends the path with each object's name. Siblings with the same name
    // share a path, so the later one's text replaces the earlier one's in the map.
    static void Collect(core::Transform& t, const std::string& path, std::map<std::string, std::string>& out) {
        // Returning here skips the whole subtree, since the children of an inactive object are not
        // shown either.
        if (!t.gameObject()->activeInHierarchy()) return;
        const std::string here = path + "/" + t.gameObject()->name();
        if (auto* text = t.gameObject()->GetComponent<ui::Text>(); text && !text->text.empty()) out[here] = text->text;
        for (int i = 0; i < t.childCount(); ++i) Collect(*t.GetChild(i), here, out);
    }

    tween::TweenEngine tweens;
};

// One row of the snapping table: the raw slider value, then the step and the handle position it
// must give.
struct VFXCase {
    float v;
    VFXEnum kind;
    float value;
};

TEST(SettingsSnapTest, EffectsAndShadowSnapToTheirSteps) {
    // Medium is chosen so that the negative row proves something: clamping -0.1 to 0 would give
    // low, while keeping the last choice gives medium.
    const SettingsCtrl::VFXChoice last{VFXEnum::medium, 0.5f};
    // The rows sit on both sides of each border: 0.332 is low and 0.333 medium, 0.665 is medium
    // and 0.666 high. A value on the border belongs to the higher step.
    const VFXCase vfx[] = {
        {0.0f, VFXEnum::low, 0.0f},      {0.2f, VFXEnum::low, 0.0f},    {0.332f, VFXEnum::low, 0.0f},
        {0.333f, VFXEnum::medium, 0.5f}, {0.5f, VFXEnum::medium, 0.5f}, {0.665f, VFXEnum::medium, 0.5f},
        {0.666f, VFXEnum::high, 1.0f},   {0.7f, VFXEnum::high, 1.0f},   {1.0f, VFXEnum::high, 1.0f},
        {-0.1f, VFXEnum::medium, 0.5f},  // a negative value keeps the last choice
    };
    for (const VFXCase& c : vfx) {
        const auto got = SettingsCtrl::SnapVFX(c.v, last);
        EXPECT_EQ(got.kind, c.kind) << c.v;
        // Exact comparison works because 0, 0.5 and 1 have exact float representations.
        EXPECT_EQ(got.value, c.value) << c.v;
    }
    // Shadows have two steps with the border at one half: 0.49 is low, and 0.5 itself is high.
    const std::pair<float, TankMeshShadowEnum> shadow[] = {{0.0f, TankMeshShadowEnum::low},
                                                           {0.49f, TankMeshShadowEnum::low},
                                                           {0.5f, TankMeshShadowEnum::high},
                                                           {1.0f, TankMeshShadowEnum::high}};
    for (const auto& [v, kind] : shadow) {
        EXPECT_EQ(SettingsCtrl::SnapShadow(v).kind, kind) << v;
        EXPECT_EQ(SettingsCtrl::SnapShadow(v).value, kind == TankMeshShadowEnum::low ? 0.0f : 1.0f) << v;
    }
}

TEST_F(SettingsTest, TheSlidersSnapAndWhatTheyShowIsSaved) {
    SettingsCtrl* panel = Open();
    // The first logged error explains a failed opening; the empty check keeps front() from being
    // called on an empty list.
    ASSERT_NE(panel, nullptr) << (errors().empty() ? "" : errors().front());
    ui::Slider& vfx = *panel->VFXSlider;
    ui::Slider& shadow = *panel->shadowSlider;

    // Each row moves to a different step than the row before, so a handler that did nothing would
    // fail. The last row leaves low, which is the value expected after the restart.
    const struct {
        float dragged;
        float shown;
        VFXEnum saved;
        const char* picture;
    } steps[] = {
        {0.5f, 0.5f, VFXEnum::medium, "UI/settings/VFXmid"},
        {0.7f, 1.0f, VFXEnum::high, "UI/settings/VFXhight"},
        {0.2f, 0.0f, VFXEnum::low, "UI/settings/VFXlow"},
    };
    for (const auto& s : steps) {
        // SetValue runs the panel's change handler, which moves the handle to its step and saves
        // the choice. After 0.7, value() therefore already reads 1.0.
        vfx.SetValue(s.dragged);
        EXPECT_EQ(vfx.value(), s.shown) << s.dragged;
        EXPECT_EQ(Profile().getVFXType(), s.saved) << s.dragged;
        EXPECT_EQ(panel->VFXImage->sprite, s.picture) << s.dragged;
    }
    shadow.SetValue(0.5f);
    EXPECT_EQ(shadow.value(), 1.0f) << "exactly half is high";
    EXPECT_EQ(Profile().getTankMeshShow(), TankMeshShadowEnum::high);
    // Goes back to low after high, so the restart has to bring back the latest choice and not the
    // first one.
    shadow.SetValue(0.3f);
    EXPECT_EQ(shadow.value(), 0.0f);
    EXPECT_EQ(panel->shadowImage->sprite, "UI/settings/shadowlow");
    // The sound slider has no steps: 0.25 is kept as it is.
    panel->SFXSlider->SetValue(0.25f);

    // From here on the values come from the saved profile. The panel and slider pointers are not
    // used again.
    Restart();
    EXPECT_EQ(Profile().getVFXType(), VFXEnum::low);
    EXPECT_EQ(Profile().getTankMeshShow(), TankMeshShadowEnum::low);
    EXPECT_FLOAT_EQ(Profile().SFXVolume(), 0.25f);
}

TEST_F(SettingsTest, OpeningShowsTheSavedChoicesAndTheLayoutSwitchSavesItsOwn) {
    // Set before the panel exists, so the widgets can show these values only by reading the
    // profile while opening.
    Profile().setVFXType(VFXEnum::medium);
    Profile().setTankMeshShow(TankMeshShadowEnum::low);
    Profile().SFXVolume(0.4f);
    SettingsCtrl* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->VFXSlider->value(), 0.5f);
    EXPECT_EQ(panel->VFXImage->sprite, "UI/settings/VFXmid");
    EXPECT_EQ(panel->shadowSlider->value(), 0.0f);
    EXPECT_FLOAT_EQ(panel->SFXSlider->value(), 0.4f);
    // The two canvas groups picture the two layouts and are opposites: one has alpha 1 while the
    // other has 0.
    EXPECT_FALSE(panel->LeftHandedToggle->isOn());
    EXPECT_EQ(panel->leftHandedCG->alpha, 0.0f);
    EXPECT_EQ(panel->UnleftHandedCG->alpha, 1.0f);
    // activeSelf reads the button's own flag, so a hidden parent could not make these two checks
    // pass.
    EXPECT_FALSE(panel->SaveBTN->gameObject()->activeSelf());
    EXPECT_FALSE(panel->ResdataBTN->gameObject()->activeSelf());

    // Switching the toggle saves the choice and swaps the pictures at once; no frame runs before
    // the checks.
    panel->LeftHandedToggle->SetIsOn(true);
    EXPECT_TRUE(Profile().UseLeftHanded());
    EXPECT_EQ(panel->leftHandedCG->alpha, 1.0f);
    EXPECT_EQ(panel->UnleftHandedCG->alpha, 0.0f);
    Restart();
    EXPECT_TRUE(Profile().UseLeftHanded());
}

TEST_F(SettingsTest, ThePrivacyButtonShowsOnlyWhereThePlatformAsks) {
    SettingsCtrl* panel = Open();
    ASSERT_NE(panel, nullptr);
    // An assert, because pressing a hidden button would say nothing about the form.
    ASSERT_TRUE(panel->GDPRBtn->gameObject()->activeSelf());
    panel->GDPRBtn->Press();
    EXPECT_EQ(PrivacyPlatform::forms, 1);

    panel->CloseBTN->Press();
    // Gives the fade-out time to finish. The closed panel stays in the scene, so it must also stop
    // blocking raycasts or it would swallow presses while invisible.
    Frames(20);
    EXPECT_EQ(panel->canvasGroup->alpha, 0.0f);
    EXPECT_FALSE(panel->canvasGroup->blocksRaycasts);
    // Swapped while the panel is closed. The same panel object comes back with its button hidden,
    // which shows that the platform is asked again at each opening and not just at creation.
    PlatformFactory::SetInstance(std::make_unique<PrivacyPlatform>(false));
    ASSERT_EQ(PanelMgr::Instance().OpenPanel<SettingsCtrl>(SettingsCtrl::kResource), panel) << "kept and shown again";
    EXPECT_FALSE(panel->GDPRBtn->gameObject()->activeSelf());
    EXPECT_TRUE(panel->canvasGroup->blocksRaycasts);
}

TEST_F(SettingsTest, PickingALanguageSwitchesEveryLabelOfTheOpenScreens) {
    SettingsCtrl* settings = Open();
    ASSERT_NE(settings, nullptr);
    settings->openSelectLanguage->Press();
    Frames(20);  // both faded in
    auto* list = PanelMgr::GetPage<SelectLanguage>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->canvasGroup->alpha, 1.0f);

    // Two items with the same language would share a key, so the size counts distinct languages.
    // Indexing a missing language later would insert a null pointer, which is why the size is
    // asserted first.
    std::map<Language, SelectLanguageItemCtrl*> items;
    for (SelectLanguageItemCtrl* item : core::FindObjectsOfType<SelectLanguageItemCtrl>())
        items[static_cast<Language>(item->language)] = item;
    ASSERT_EQ(items.size(), 15u) << "every language of the text table is offered";
    for (const auto& [language, item] : items)
        EXPECT_EQ(item->toggle->isOn(), language == Language::English) << static_cast<int>(language);

    int raised = 0;
    // The listener captures a local by reference and is registered under this fixture, so it has
    // to be removed before the test returns.
    GlobalPersistanceData::CurrentLanguageChangeEvent.AddListener(this, [&](Language) { ++raised; });
    items[Language::English]->toggle->SetIsOn(true);
    EXPECT_EQ(raised, 0) << "the current language is already on";

    // Taken after both screens have opened, so the same paths should turn up again after the
    // switch.
    const std::map<std::string, std::string> before = VisibleTexts();
    items[Language::CNSimple]->toggle->SetIsOn(true);
    // One pick turns one toggle on and another off, yet raises a single event: the item going off
    // must not raise its own.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(GlobalPersistanceData::GetCurrentLanguage(), Language::CNSimple);
    EXPECT_FALSE(items[Language::English]->toggle->isOn());
    const std::map<std::string, std::string> after = VisibleTexts();
    ASSERT_EQ(after.size(), before.size());

    // Every localised label switched at once; the language names stay in their own script.
    int switched = 0;
    for (const auto& [path, text] : after) {
        core::GameObject* go = nullptr;
        // Finds the label's TextView by object name and current text together. The name is not
        // enough: both screens have an object called title, one reading 设置 and the other 语言.
        for (TextView* view : core::FindObjectsOfType<TextView>())
            if (path.ends_with("/" + view->gameObject()->name()) && view->text->text == text) go = view->gameObject();
        // Language names in the list must read the same before and after the switch, and they are
        // left out of the count.
        if (path.find("/list/") != std::string::npos) {
            EXPECT_EQ(text, before.at(path)) << path;
            continue;
        }
        // Catches a label whose text sits in the template without a TextView, as it would stay in
        // one language.
        ASSERT_NE(go, nullptr) << path << " \"" << text << "\" is a visible text with no text id";
        EXPECT_NE(text, before.at(path)) << path;
        ++switched;
    }
    // Keeps the loop from passing on too few labels. Texts() has nine rows, so twelve labels means
    // that some rows serve more than one.
    EXPECT_GE(switched, 12);
    EXPECT_EQ(after.at("/Canvas/Panel/SettingsCtrl/bk/title"), "设置");
    EXPECT_EQ(after.at("/Canvas/Panel/SelectLanguage/bk/title"), "语言");
    GlobalPersistanceData::CurrentLanguageChangeEvent.RemoveListener(this);

    Restart();
    EXPECT_EQ(GlobalPersistanceData::GetCurrentLanguage(), Language::CNSimple) << "saved";
}

// What a person sees: the settings screen painted with the software back end.
class SettingsScreenTest : public SettingsTest {
protected:
    SettingsScreenTest() {
        // Matches the size of the back end below; the pixel positions in the test are offsets from
        // the centre at 640, 360.
        render::Screen::SetSize(1280, 720);
        render::RenderSystem::Instance().Attach(*engine);
    }
    // Runs before the base fixture's destructor, so the render system lets go before the base is
    // torn down.
    ~SettingsScreenTest() override { render::RenderSystem::Instance().Detach(); }

    void Paint(const char* name) {
        // Builds a fresh list from the current scene on each call. Pixels read afterwards belong
        // to the latest Paint(), so a change needs another call to show.
        render::DrawList list;
        render::RenderSystem::Instance().Build(list);
        backend.Paint(list);
        // TANK_SETTINGS_PNG=prefix keeps each picture for a person to look at.
        if (const char* keep = std::getenv("TANK_SETTINGS_PNG")) backend.SavePng(std::string(keep) + name + ".png");
    }
    static bool Near(core::Color c, float r, float g, float b) {
        // Allows about 20 of 255 levels per colour channel, and ignores alpha.
        return std::abs(c.r - r) < 0.08f && std::abs(c.g - g) < 0.08f && std::abs(c.b - b) < 0.08f;
    }
    render::SoftwareBackend backend{1280, 720};
};

TEST_F(SettingsScreenTest, TheScreenIsSeenWholeWithItsSnappedHandles) {
    // Places the effects handle at 0.5, while the sound volume keeps its starting value, whose
    // handle is expected at the right end.
    Profile().setVFXType(VFXEnum::medium);
    Open();
    Frames(20);  // popped in and faded in
    Paint("settings");
    const core::Color box{0x24 / 255.0f, 0x34 / 255.0f, 0x4a / 255.0f, 1};
    EXPECT_TRUE(Near(backend.PixelAt(640 - 440, 360), box.r, box.g, box.b)) << "the panel's box";
    EXPECT_TRUE(Near(backend.PixelAt(1040, 360 + 265 + 20), 0xc0 / 255.0f, 0x39 / 255.0f, 0x2b / 255.0f))
        << "the close button";
    // The effects handle sits in the middle of its slider (x 110 - 190 .. 110 + 190), the sound one at the right end.
    EXPECT_TRUE(Near(backend.PixelAt(640 + 110, 360 + 50), 1.0f, 0xf3 / 255.0f, 0xd6 / 255.0f))
        << "effects handle at 0.5";
    // x is 640 + 110 + 190 - 20 = 920, a point 20 pixels inside the slider's right end.
    EXPECT_TRUE(Near(backend.PixelAt(640 + 110 + 190 - 20, 360 + 150), 1.0f, 0xf3 / 255.0f, 0xd6 / 255.0f))
        << "sound handle at 1";
    // The Chinese screen is painted without checking pixels; its picture is for the optional PNG.
    GlobalPersistanceData::SetCurrentLanguage(Language::CNSimple);
    Paint("settings-zh");
}

}  // namespace
