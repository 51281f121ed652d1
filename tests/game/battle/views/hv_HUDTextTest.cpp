// The floating-number layer from its shipped template: the sign and digit sprites, what is
// refused before an item is taken, the screen edges, life, fade and drift, the pool, targets
// that go, the game-over hide, and the picture a player sees.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "game/battle/TankViewFixture.h"
#include "game/battle/views/hv_HUDText.h"
#include "game/frame/GameEvent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace battle_test {
namespace {

using core::Vector2;
using core::Vector3;

// Opaque, so a new number starts with alpha 1 and the fade tests can read the loss straight from
// m_Color.a.
const core::Color kRed{1, 0, 0, 1};

class HudTextTest : public TankViewTest {
protected:
    // Saves the global logger and screen settings before changing them, then builds camera and
    // target before the layer. Each log line goes to `logged`, which lets tests check both for a
    // message and for silence.
    HudTextTest() {
        loggerWas_ = core::Logger::Enabled();
        core::Logger::SetEnabled(true);
        core::Logger::SetSink([this](core::LogLevel, std::string_view line) { logged.emplace_back(line); });
        screenW_ = render::Screen::width();
        screenH_ = render::Screen::height();
        render::Screen::SetSize(1280, 720);
        // The pool is static and would carry items from one test into the next, so it is emptied
        // here and again in the destructor.
        hv_HUDText::images.clear();

        // Level with the target from 20 units behind it, so its 2-unit box stands 62 pixels tall.
        camObject = core::GameObject::Create("Main Camera");
        camObject->SetTag("MainCamera");
        camObject->transform()->SetPosition({0, 1, -20});
        camera = camObject->AddComponent<render::Camera>();
        target = MakeTarget("Target", {0, 0, 0});

        auto asset = core::Resources::Load<core::TemplateAsset>("Scene/HUDText");
        EXPECT_TRUE(asset);
        if (asset) core::Instantiate(*asset);
        // The instance is read only after the template has been instantiated, which is what sets
        // it.
        layer = hv_HUDText::instance.Get();
        EXPECT_TRUE(layer);
    }
    ~HudTextTest() override {
        hv_HUDText::images.clear();
        // The sink holds a pointer to this fixture and must be gone before the fixture is.
        core::Logger::ResetSink();
        core::Logger::SetEnabled(loggerWas_);
        render::Screen::SetSize(screenW_, screenH_);
    }

    // A scene object with a 4 x 2 x 4 box collider resting on y = 0.
    static core::GameObject* MakeTarget(const char* name, Vector3 at) {
        core::GameObject* go = core::GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<physics::BoxCollider>();
        box->SetSize({4, 2, 4});
        // A centre at 1 and a height of 2 put the top of the box 2 units above the object's
        // origin. The drift test projects that point.
        box->SetCenter({0, 1, 0});
        return go;
    }

    // What the critical-hit display asks for.
    void Show(const std::string& text, hv_Guidance movement = hv_Guidance::Up, core::GameObject* over = nullptr) {
        core::GameObject* go = over ? over : target;
        layer->NewImage(text, core::Ref<core::Transform>(go->transform()), kRed, 8, 20, -1, 1.5f, movement);
    }
    // Destroyed and retired items are skipped; the rest keep the pool's order, which is the order
    // of creation.
    static std::vector<hv_Text*> Active() {
        std::vector<hv_Text*> out;
        for (const auto& ref : hv_HUDText::images)
            if (ref && ref->gameObject()->activeSelf()) out.push_back(ref.Get());
        return out;
    }
    // Expects exactly one active item. With none it returns null, so callers assert on the result
    // before using it.
    hv_Text* Only() {
        std::vector<hv_Text*> active = Active();
        EXPECT_EQ(active.size(), 1u);
        return active.empty() ? nullptr : active[0];
    }
    // The sprite of each active slot, left to right, and the number of active slots.
    static std::vector<std::string> Shown(const hv_Text& item) {
        // An active slot without a sprite gives an empty string, which sets it apart from a slot
        // that is switched off.
        std::vector<std::string> out;
        for (const auto& slot : item.m_Images)
            if (slot && slot->gameObject()->activeSelf()) out.push_back(slot->sprite);
        return out;
    }
    // The whole line must match, not just a part of it.
    bool Logged(const std::string& line) const {
        for (const std::string& l : logged)
            if (l == line) return true;
        return false;
    }

    core::GameObject* camObject = nullptr;
    render::Camera* camera = nullptr;
    core::GameObject* target = nullptr;
    hv_HUDText* layer = nullptr;
    // Filled by the log sink; tests clear it when they need to see the messages of one step alone.
    std::vector<std::string> logged;

private:
    bool loggerWas_ = false;
    int screenW_ = 0, screenH_ = 0;
};

TEST_F(HudTextTest, ShippedSpritesAreEverySignAndDigitAndAllLoad) {
    ASSERT_TRUE(layer);
    // A set drops duplicates, so comparing its size with the list's proves that the names are
    // unique.
    std::set<std::string> names;
    for (const std::string& path : layer->numSprits) {
        EXPECT_TRUE(core::Resources::Load<render::Sprite>(path)) << path;
        // Keeps what follows the last slash: "UI/num/-9" gives "-9".
        names.insert(path.substr(path.rfind('/') + 1));
    }
    EXPECT_EQ(names.size(), layer->numSprits.size()) << "sprite names are unique";
    // Each sign needs its own picture and one for each of the ten digits and the point, so 24
    // names are required in all.
    for (const char* sign : {"-", "+"}) {
        EXPECT_TRUE(names.count(sign)) << sign;
        for (char d : std::string("0123456789.")) EXPECT_TRUE(names.count(std::string(sign) + d)) << sign << d;
    }
}

// The first character's sign picks the digit set: in "-125" the "1" becomes "-1", in "+30" the "3"
// becomes "+3". A sign further on takes its plain sprite, as "+-" shows.
TEST_F(HudTextTest, SignThenDigitsTakeTheirSpritesAndTheRestOfTheSlotsGoOff) {
    ASSERT_TRUE(layer);
    struct Case {
        std::string text;
        std::vector<std::string> sprites;
    };
    // One item, reused: a long number first, so the shorter ones must switch slots off.
    const std::vector<Case> cases = {
        {"-9876543",
         {"UI/num/-", "UI/num/-9", "UI/num/-8", "UI/num/-7", "UI/num/-6", "UI/num/-5", "UI/num/-4", "UI/num/-3"}},
        {"-125", {"UI/num/-", "UI/num/-1", "UI/num/-2", "UI/num/-5"}},
        {"+30", {"UI/num/+", "UI/num/+3", "UI/num/+0"}},
        {"-37.5", {"UI/num/-", "UI/num/-3", "UI/num/-7", "UI/num/-.", "UI/num/-5"}},
        {"+-", {"UI/num/+", "UI/num/-"}},
        {"-", {"UI/num/-"}},
    };
    for (const Case& c : cases) {
        // No frame runs before the checks, so NewImage itself must set the sprites and the slot
        // sizes.
        Show(c.text);
        hv_Text* item = Only();
        ASSERT_TRUE(item) << c.text;
        EXPECT_EQ(Shown(*item), c.sprites) << c.text;
        for (size_t j = 0; j < c.sprites.size(); ++j) {
            const ui::RectTransform* r = item->m_Images[j]->rectTransform();
            EXPECT_EQ(r->sizeDelta(), Vector2(24, 36)) << c.text << " slot " << j << " at the sprite's size";
        }
        // Retiring the item makes the next case take the same one, with the slots of the longer
        // number still on. The pool size of 1 after the loop confirms the reuse.
        item->gameObject()->SetActive(false);
    }
    EXPECT_EQ(hv_HUDText::images.size(), 1u);
    EXPECT_TRUE(logged.empty());
}

// A number that cannot be shown takes no item: a retired item never comes back with the
// number it showed last, over the target it showed it for.
TEST_F(HudTextTest, RefusedNumbersTakeNoItem) {
    ASSERT_TRUE(layer);
    Show("-12");
    // The item is placed once over the first target and then retired, so it holds an old number
    // that a faulty refusal could bring back.
    Frames(1);
    hv_Text* old = Only();
    ASSERT_TRUE(old);
    old->gameObject()->SetActive(false);
    core::GameObject* other = MakeTarget("Other", {3, 0, 0});
    struct Case {
        std::string text;
        const char* log;  ///< null: silent
    };
    // An empty text is dropped silently, while a missing sign and a number longer than the slots
    // are each logged.
    const std::vector<Case> cases = {
        {"", nullptr},
        {"12", "没有-和+？？？？"},
        {"-123456789", "伤害字符长度超过图片长度了"},  // 10 characters, 8 slots
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a message of the case before cannot satisfy or spoil this one.
        logged.clear();
        Show(c.text, hv_Guidance::Up, other);
        Frames(1);
        EXPECT_TRUE(Active().empty()) << c.text;
        if (c.log)
            EXPECT_TRUE(Logged(c.log)) << c.text;
        else
            EXPECT_TRUE(logged.empty()) << c.text;
    }
    // Without a target the number is refused as well, and the pool still holds only the item from
    // the start.
    layer->NewImage("-5", nullptr, kRed, 8, 20, -1, 1.5f, hv_Guidance::Up);
    EXPECT_TRUE(Active().empty()) << "no target";
    EXPECT_EQ(hv_HUDText::images.size(), 1u);

    // A sprite that is not there: logged, its slot on and blank.
    Show("-4x");
    // Only the "x" has no sprite; the sign and the 4 before it are shown as usual.
    hv_Text* item = Only();
    ASSERT_TRUE(item);
    EXPECT_TRUE(Logged("找不到对应图片"));
    EXPECT_EQ(Shown(*item), (std::vector<std::string>{"UI/num/-", "UI/num/-4", ""}));
}

TEST_F(HudTextTest, OnlyPointsStrictlyInsideTheScreenShowANumber) {
    ASSERT_TRUE(layer);
    // An orthographic view 20 x 10 units wide on a 1000 x 500 screen: exact edges.
    render::Screen::SetSize(1000, 500);
    // A half height of 5 units on a 500-pixel screen makes 50 pixels per unit, so x = -10 falls on
    // pixel 0 and x = -9.9 near pixel 5.
    camera->orthographic = true;
    camera->orthographicSize = 5;
    camObject->transform()->SetPosition({0, 0, -10});
    struct Case {
        Vector3 at;
        bool shown;
    };
    // The point tested is the target's own position, not the top of its box: at y = -5 that top
    // would lie at -3, well on the screen, yet no number is shown.
    const std::vector<Case> cases = {
        {{-10, 0, 0}, false},                                                  // x = 0
        {{10, 0, 0}, false},                                                   // x = width
        {{0, -5, 0}, false},                                                   // y = 0
        {{0, 5, 0}, false},                                                    // y = height
        {{-9.9f, 0, 0}, true}, {{9.9f, 4.9f, 0}, true}, {{0, 0, -20}, false},  // behind the camera
    };
    for (const Case& c : cases) {
        core::GameObject* go = MakeTarget("Edge", c.at);
        Show("-1", hv_Guidance::Up, go);
        EXPECT_EQ(Active().size(), c.shown ? 1u : 0u) << c.at.x << ", " << c.at.y << ", " << c.at.z;
        // Retires what was shown, so the next case counts from zero.
        for (hv_Text* item : Active()) item->gameObject()->SetActive(false);
    }
    // Confirms that the edge cases project to exactly 0 and 1000. With a rounding error they would
    // no longer test that the borders themselves are excluded.
    const Vector3 left = camera->WorldToScreenPoint({-10, 0, 0});
    const Vector3 right = camera->WorldToScreenPoint({10, 0, 0});
    EXPECT_EQ(left.x, 0.0f);
    EXPECT_EQ(right.x, 1000.0f);
}

// Placed once a frame, the fade goes at the rate two GUI events a frame gave: with a fade
// speed of 50 an item loses all its alpha in one second.
TEST_F(HudTextTest, FadeKeepsItsPerSecondRateAndRetiresTheItem) {
    ASSERT_TRUE(layer);
    layer->FadeSpeed = 50;
    Show("-3");
    hv_Text* item = Only();
    ASSERT_TRUE(item);
    // The fixture runs 30 frames a second, so 15 frames are half a second and take half the alpha.
    Frames(15);
    EXPECT_NEAR(item->m_Color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(item->LayoutRoot->alpha, 0.5f, 1e-4f);
    // The fade changes alpha alone; the colour stays as it was given.
    EXPECT_EQ(item->m_Color.r, 1.0f);
    Frames(15);
    EXPECT_FALSE(item->gameObject()->activeSelf()) << "alpha reached 0 at one second";
    // An item that ends by fading has its drift cleared at once. One that ends by its age keeps it
    // until it is taken again.
    EXPECT_EQ(item->Xcountervail, 0.0f);
    EXPECT_EQ(item->Ycountervail, 0.0f);
}

TEST_F(HudTextTest, AnItemNeverLivesLongerThanThreeSeconds) {
    ASSERT_TRUE(layer);
    // At this speed the fade takes far less than a hundredth of the alpha in three seconds, so
    // only the age limit can end the item.
    layer->FadeSpeed = 0.01f;
    Show("-3");
    hv_Text* item = Only();
    ASSERT_TRUE(item);
    int frames = 0;
    // The cap of 200 frames turns an item that never ends into a failed check instead of an
    // endless loop.
    while (item->gameObject()->activeSelf() && frames < 200) {
        Frames(1);
        ++frames;
    }
    // Three seconds are 90 frames; one more is allowed for rounding in the summed frame times.
    EXPECT_GE(frames, 90);
    EXPECT_LE(frames, 91);
    EXPECT_GT(item->m_Color.a, 0.9f) << "the life ended it, not the fade";
}

TEST_F(HudTextTest, DriftFollowsTheDirectionAndUpSinksBeforeItRises) {
    ASSERT_TRUE(layer);
    // A nearly stopped fade keeps the items alive through the two seconds measured below.
    layer->FadeSpeed = 0.01f;
    // The drift is measured on a target more than 60 pixels tall on the screen, which the
    // fixture's camera provides.
    ASSERT_GT(layer->ScreenPosition(*target->transform()), 60);
    struct Case {
        hv_Guidance movement;
        int x, y;  ///< signs after the first frame
    };
    // The producer's speed factor starts at -1: the vertical drift starts against its direction.
    const std::vector<Case> cases = {
        {hv_Guidance::Up, 0, -1},       {hv_Guidance::Down, 0, 1},      {hv_Guidance::Left, -1, 0},
        {hv_Guidance::Right, 0, 1},     {hv_Guidance::LeftUp, -1, -1},  {hv_Guidance::RightUp, 1, -1},
        {hv_Guidance::LeftDown, -1, 1}, {hv_Guidance::RightDown, 1, 1},
    };
    // Reduces a drift to -1, 0 or 1, since the first frame is checked for direction and not for
    // distance.
    auto sign = [](float v) { return v > 0 ? 1 : v < 0 ? -1 : 0; };
    for (const Case& c : cases) {
        Show("-1", c.movement);
        hv_Text* item = Only();
        ASSERT_TRUE(item);
        Frames(1);
        EXPECT_EQ(sign(item->Xcountervail), c.x) << static_cast<int>(c.movement);
        EXPECT_EQ(sign(item->Ycountervail), c.y) << static_cast<int>(c.movement);
        // The item is retired while it has drift, so the next case also depends on a reused item
        // starting from zero.
        item->gameObject()->SetActive(false);
    }

    // Follows both vertical directions for 60 frames, two seconds, to see the drift turn round: Up
    // goes below -10 and ends above 0, Down does the reverse.
    for (hv_Guidance movement : {hv_Guidance::Up, hv_Guidance::Down}) {
        Show("-1", movement);
        hv_Text* item = Only();
        ASSERT_TRUE(item);
        // Checked before any frame runs, so the old drift must be cleared when the item is taken.
        EXPECT_EQ(item->Ycountervail, 0.0f) << "a reused item starts on its target";
        float lowest = 0, highest = 0;
        for (int f = 0; f < 60; ++f) {
            Frames(1);
            lowest = std::min(lowest, item->Ycountervail);
            highest = std::max(highest, item->Ycountervail);
        }
        const float end = item->Ycountervail;
        if (movement == hv_Guidance::Up) {
            EXPECT_LT(lowest, -10.0f);
            EXPECT_GT(end, 0.0f) << "risen past its start after 2 s";
        } else {
            EXPECT_GT(highest, 10.0f);
            EXPECT_LT(end, 0.0f) << "sunk past its start after 2 s";
        }
        // Placed on the top centre of the collider, a label's height above it, drift added.
        const Vector3 v = camera->WorldToViewportPoint({0, 2, 0});
        // The anchors are fractions of the screen and the anchored position adds pixels. The v.y
        // taken off is such a fraction, so it shifts the label by less than a pixel.
        const Vector2 label = ui::LabelStyleSize("");
        EXPECT_EQ(item->Rect->anchorMin(), Vector2(v.x, v.y));
        EXPECT_EQ(item->Rect->anchorMax(), Vector2(v.x, v.y));
        EXPECT_NEAR(item->Rect->anchoredPosition().y, label.y + end - v.y, 1e-3f);
        item->gameObject()->SetActive(false);
    }
}

TEST_F(HudTextTest, FarOrOffAxisAnchorsKeepTheirScreenPlaceWhileFading) {
    ASSERT_TRUE(layer);
    struct Case {
        const char* what;
        float hideDistance, maxViewAngle;
        Vector3 at;
    };
    // Each case breaks one limit and leaves the other wide. The first target is about 20 units
    // away against a limit of 10; the second is 6 units aside at a depth of 20, against a limit of
    // 10 degrees.
    const std::vector<Case> cases = {
        {"farther than HideDistance", 10, 90, {0, 0, 0}},
        {"beyond MaxViewAngle", 300, 10, {6, 0, 0}},  // some 17 degrees off
    };
    for (const Case& c : cases) {
        layer->HideDistance = c.hideDistance;
        layer->MaxViewAngle = c.maxViewAngle;
        core::GameObject* go = MakeTarget("Far", c.at);
        Show("-1", hv_Guidance::Up, go);
        hv_Text* item = Only();
        ASSERT_TRUE(item);
        // Taken before the first frame: this is the place NewImage chose, and the following frames
        // must not move it.
        const Vector2 anchor = item->Rect->anchorMin();
        Frames(3);
        EXPECT_EQ(item->Rect->anchorMin(), anchor) << c.what;
        EXPECT_EQ(item->Rect->anchoredPosition(), Vector2(0, 0)) << c.what;
        // Only the placing stops for such a target. Alpha and drift go on, so the number still
        // comes to its end.
        EXPECT_LT(item->m_Color.a, 1.0f) << c.what << ": still fading";
        EXPECT_LT(item->Ycountervail, 0.0f) << c.what << ": still drifting";
        item->gameObject()->SetActive(false);
    }
}

TEST_F(HudTextTest, PoolGrowsOnlyWhenEveryItemIsActiveAndReusedItemsStartClean) {
    ASSERT_TRUE(layer);
    layer->FadeSpeed = 0.01f;
    // Nothing retires between these calls, so each one finds the pool busy and adds an item.
    for (int i = 0; i < 3; ++i) Show("-1");
    EXPECT_EQ(hv_HUDText::images.size(), 3u);
    Frames(20);  // drifted for two thirds of a second
    // Remembered by address, to show later that the same object is taken again and not replaced by
    // a new one.
    hv_Text* first = hv_HUDText::images[0].Get();
    ASSERT_NE(first->Ycountervail, 0.0f);
    // With the 20 frames before, this makes 95, past the 90 or 91 that an item lives.
    Frames(75);  // every item ended by its own life, keeping its drift
    EXPECT_TRUE(Active().empty());

    Show("-2");
    EXPECT_EQ(hv_HUDText::images.size(), 3u) << "a retired item is taken again";
    hv_Text* reused = Only();
    EXPECT_EQ(reused, first) << "the first retired item in creation order";
    EXPECT_EQ(reused->Xcountervail, 0.0f);
    EXPECT_EQ(reused->Ycountervail, 0.0f);
    EXPECT_EQ(reused->Rect->anchoredPosition(), Vector2(0, 0));
    // One item is busy with "-2" and two are free. The first two calls take the free ones and the
    // third adds the fourth item.
    for (int i = 0; i < 3; ++i) Show("-3");
    EXPECT_EQ(hv_HUDText::images.size(), 4u) << "all three busy: one more";
    EXPECT_EQ(Active().size(), 4u);
}

TEST_F(HudTextTest, AGoneTargetRetiresItsNumberOnlyWhenAskedTo) {
    ASSERT_TRUE(layer);
    // Slow enough that the fade takes about 0.6 of the alpha in three seconds, so it is the age
    // that ends the item whose target is gone.
    layer->FadeSpeed = 10;
    for (bool destroyTextOnDeath : {true, false}) {
        layer->DestroyTextOnDeath = destroyTextOnDeath;
        core::GameObject* tank = MakeTarget("Tank", {1, 0, 0});
        Show("-8", hv_Guidance::Down, tank);
        hv_Text* item = Only();
        ASSERT_TRUE(item);
        Frames(2);
        // Alpha and place are noted just before the target goes, to compare after the next frame.
        const float alpha = item->m_Color.a;
        const Vector2 placed = item->Rect->anchoredPosition();
        // Destroyed at once and not at the end of the frame, so the very next frame already finds
        // the target missing.
        core::DestroyImmediate(tank);
        Frames(1);
        if (destroyTextOnDeath) {
            EXPECT_FALSE(item->gameObject()->activeSelf());
            EXPECT_EQ(item->Ycountervail, 0.0f);
        } else {
            EXPECT_TRUE(item->gameObject()->activeSelf()) << "frozen where it was";
            EXPECT_EQ(item->m_Color.a, alpha);
            EXPECT_EQ(item->Rect->anchoredPosition(), placed);
            // Two frames before the target went, one after and these 88 make 91. The age therefore
            // keeps counting while fade, drift and place stand still.
            Frames(88);
            EXPECT_FALSE(item->gameObject()->activeSelf()) << "until its 3 s are up";
        }
    }
}

TEST_F(HudTextTest, GameOverHidesNumbersThatComeBackAtTheNextPass) {
    ASSERT_TRUE(layer);
    Show("-6");
    hv_Text* item = Only();
    ASSERT_TRUE(item);
    Frames(1);
    GameEvent::evtGameOver.Raise(GameOverOperationType::revive);
    // The event hides the item by setting the alpha of its LayoutRoot to 0. The item stays active
    // and m_Color keeps its own alpha.
    EXPECT_EQ(item->LayoutRoot->alpha, 0.0f);
    Frames(1);
    EXPECT_GT(item->LayoutRoot->alpha, 0.5f);
    // The next pass writes m_Color.a over the 0, which is why the number is visible again without
    // a new call.
    EXPECT_EQ(item->LayoutRoot->alpha, item->m_Color.a);
}

TEST_F(HudTextTest, DestroyingTheLayerTakesItsItemsAndItsListener) {
    ASSERT_TRUE(layer);
    Show("-6");
    core::GameObject* item = Only()->gameObject();
    // The reference turns false once its object is destroyed, so it can be tested after the raw
    // pointer has become useless.
    core::Ref<core::GameObject> itemRef(item);
    core::DestroyImmediate(layer->gameObject());
    Frames(1);
    EXPECT_FALSE(itemRef);
    EXPECT_TRUE(hv_HUDText::images.empty());
    EXPECT_FALSE(hv_HUDText::instance);
    // The raise is itself the check: a listener left registered would be called on a destroyed
    // layer.
    GameEvent::evtGameOver.Raise(GameOverOperationType::restart);  // nobody left to call
}

// What a player sees: a tank of the game from the arena camera, and the number over it.
class HudTextScreenTest : public HudTextTest {
protected:
    // Attaches the renderer to this test's engine and moves the camera 95 units up, looking
    // straight down. The destructor detaches it before the base fixture is taken apart.
    HudTextScreenTest() {
        render::RenderSystem::Instance().Attach(*engine);
        camObject->transform()->SetPosition({0, 95, 0});
        camObject->transform()->SetEulerAngles({90, 0, 0});
    }
    ~HudTextScreenTest() override { render::RenderSystem::Instance().Detach(); }

    // Pixels of the number's red across the screen, with their bounding box.
    int RedPixels(int& minX, int& maxX, int& minY, int& maxY) {
        // Builds the draw list for the current state, paints it in software and reads the pixels
        // back.
        render::DrawList list;
        render::RenderSystem::Instance().Build(list);
        backend.Paint(list);
        // TANK_HUDTEXT_PNG=file keeps the picture for a person to look at.
        if (const char* keep = std::getenv("TANK_HUDTEXT_PNG")) backend.SavePng(keep);
        int n = 0;
        // The box starts inside out, so the first matching pixel sets all four sides. With no
        // match it stays that way and only the count of 0 means anything.
        minX = minY = 1 << 30;
        maxX = maxY = -1;
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x) {
                const core::Color c = backend.PixelAt(x, y);
                // The band for green leaves out a pure red, which has none, as well as orange and
                // lighter tones.
                if (c.r > 0.9f && c.g > 0.15f && c.g < 0.35f && c.b < 0.3f) {
                    ++n;
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
            }
        return n;
    }

    // Has the size the base fixture gives the screen, so projected points and painted pixels share
    // one scale.
    render::SoftwareBackend backend{1280, 720};
};

TEST_F(HudTextScreenTest, ACriticalNumberShowsOverTheTank) {
    ASSERT_TRUE(layer);
    GameEntity* tank = Compose(1, "tank1", "1001", {10, 0, 5});
    MakeViews();
    TankCtrl* view = View(tank);
    ASSERT_TRUE(view);
    Frames(1);
    int minX, maxX, minY, maxY;
    // A baseline: nothing else in the scene may match the red, or the later count would not prove
    // that the number was drawn.
    EXPECT_EQ(RedPixels(minX, maxX, minY, maxY), 0) << "no number yet";

    // Called directly because the number belongs over the tank's view and not over the fixture's
    // box target.
    layer->NewImage("-125", core::Ref<core::Transform>(view->transform()), kRed, 8, 20, -1, 1.5f, hv_Guidance::Up);
    Frames(3);
    const Vector3 at = camera->WorldToScreenPoint(view->transform()->position());
    // The count also ensures that the box is filled in before its sides are compared.
    ASSERT_GT(RedPixels(minX, maxX, minY, maxY), 200);
    // Four glyphs side by side, centred over the tank and just above it.
    EXPECT_NEAR((minX + maxX) / 2.0f, at.x, 12.0f);
    EXPECT_GT(maxX - minX, 60);
    // Screen points and pixel rows both count upward, so the number may reach from 10 pixels below
    // the tank's centre to 80 above it.
    EXPECT_GT(minY, at.y - 10);
    EXPECT_LT(maxY, at.y + 80);
}

}  // namespace
}  // namespace battle_test
