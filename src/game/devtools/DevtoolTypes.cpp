/*
 * Binds the harness classes and their scene helpers to names in the type registry, with the
 * fields, methods and routines that can be reached by name. DevtoolMenu depends on this: it looks
 * up the type info of a behaviour on its target and searches it for the name on the button. The
 * strings are therefore a contract with the menu entries, and renaming one here without changing
 * the entry makes the click end in an error report. The function also registers the command-line
 * flag, so one call sets up both.
 */
#include "game/devtools/DevtoolTypes.h"

#include "game/devtools/AssetbundleLoadTest.h"
#include "game/devtools/Ball.h"
#include "game/devtools/BattleCtrl.h"
#include "game/devtools/DevtoolMenu.h"
#include "game/devtools/DevtoolScenes.h"
#include "game/devtools/DevtoolStage.h"
#include "game/devtools/LoadExamples.h"
#include "game/devtools/MyInfoCtrl.h"
#include "game/devtools/TankDebugLine.h"
#include "game/devtools/TestAI.h"
#include "game/devtools/TestButton.h"
#include "game/devtools/TestCode.h"
#include "game/devtools/TestCode01.h"
#include "game/devtools/TestController.h"
#include "game/devtools/TestPlayer.h"
#include "game/devtools/TestQv.h"
#include "game/devtools/TestScroll.h"
#include "game/devtools/TestwoodCtrl.h"
#include "game/devtools/TimeUp.h"
#include "platform/core/TypeRegistry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/Camera.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

void RegisterDevtoolTypes() {
    // Later calls return at once, so each type is registered a single time however many callers
    // there are.
    static bool done = false;
    if (done) return;
    done = true;
    // RegisterFlag has its own check for an existing flag, so it also copes with being called
    // elsewhere first.
    DevtoolScenes::RegisterFlag();
    // `testing` is bound as a routine because it spans many frames: the menu starts it through
    // StartRoutine, whereas `test` and `resettt` run to their end within the click. `speed` is
    // left out, being a result of the shrinking and not a setting.
    core::RegisterType<BattleCtrl>("BattleCtrl")
        .Field("Go", &BattleCtrl::Go)
        .Field("lastGo", &BattleCtrl::lastGo)
        .Field("length", &BattleCtrl::length)
        .Field("lastLength", &BattleCtrl::lastLength)
        .Field("center", &BattleCtrl::center)
        .Field("lastCenter", &BattleCtrl::lastCenter)
        .Method("test", &BattleCtrl::test)
        .Method("resettt", &BattleCtrl::resettt)
        .Routine("testing", &BattleCtrl::testing);
    // The seven fields are the text views the overlay writes to. It has no bound methods, since it
    // is driven by its own callbacks and a group listener.
    core::RegisterType<MyInfoCtrl>("MyInfoCtrl")
        .Field("Level_", &MyInfoCtrl::Level_)
        .Field("health", &MyInfoCtrl::health)
        .Field("speed", &MyInfoCtrl::speed)
        .Field("shellType", &MyInfoCtrl::shellType)
        .Field("Attack", &MyInfoCtrl::Attack)
        .Field("Range", &MyInfoCtrl::Range)
        .Field("fps", &MyInfoCtrl::fps);
    core::RegisterType<TestAI>("TestAI").Field("m_Agent", &TestAI::m_Agent);
    core::RegisterType<TestController>("TestController")
        .Field("ais", &TestController::ais)
        .Field("outpostPoints", &TestController::outpostPoints)
        .Field("outpostRadii", &TestController::outpostRadii);
    core::RegisterType<TestPlayer>("TestPlayer")
        .Field("angle", &TestPlayer::angle)
        .Field("distance", &TestPlayer::distance);
    core::RegisterType<TestwoodCtrl>("TestwoodCtrl")
        .Field("id", &TestwoodCtrl::id)
        .Field("healthSlider", &TestwoodCtrl::healthSlider);
    core::RegisterType<TankDebugLine>("TankDebugLine")
        .Field("m_Transform", &TankDebugLine::m_Transform)
        .Field("m_Radius", &TankDebugLine::m_Radius)
        .Field("m_Theta", &TankDebugLine::m_Theta)
        .Field("m_Color", &TankDebugLine::m_Color);
    // The class lives in a namespace, but its registered name is the bare "AssetbundleLoadTest",
    // the same spelling as in the harness list.
    core::RegisterType<AssetBundleFramework::AssetbundleLoadTest>("AssetbundleLoadTest")
        .Field("prefabName", &AssetBundleFramework::AssetbundleLoadTest::prefabName)
        .Method("LoadScene", &AssetBundleFramework::AssetbundleLoadTest::LoadScene)
        .Method("LoadPrefab", &AssetBundleFramework::AssetbundleLoadTest::LoadPrefab)
        .Method("LoadTxt", &AssetBundleFramework::AssetbundleLoadTest::LoadTxt);
    core::RegisterType<TestScroll>("TestScroll").Field("scrollRect", &TestScroll::scrollRect);
    core::RegisterType<TestQv>("TestQv").Field("txt", &TestQv::txt).Field("id", &TestQv::id).Field("fl", &TestQv::fl);
    core::RegisterType<TestCode01>("TestCode01").Method("SotrDic", &TestCode01::SotrDic);
    // `test1`, `test2` and `testCode` differ by little, and the menu's lookup is by the exact
    // string, so case and digits matter.
    core::RegisterType<TestCode>("TestCode")
        .Field("initScal", &TestCode::initScal)
        .Field("i", &TestCode::i)
        .Method("LogTexture", &TestCode::LogTexture)
        .Method("testCode", &TestCode::testCode)
        .Method("test1", &TestCode::test1)
        .Method("test2", &TestCode::test2);
    core::RegisterType<TestButton>("TestButton")
        .Field("camera1", &TestButton::camera1)
        .Field("camera2", &TestButton::camera2)
        .Method("OnTestButtonClick", &TestButton::OnTestButtonClick);
    // Takes a text argument: the menu entry "LoadExample:TestAI" reaches DevtoolScenes::Open with
    // "TestAI".
    core::RegisterType<LoadExamples>("LoadExamples").Method("LoadExample", &LoadExamples::LoadExample);
    // TimeUp and Ball are registered by name alone, so they offer nothing for the menu to call.
    core::RegisterType<TimeUp>("TimeUp");
    core::RegisterType<Ball>("Ball");
    // `target` and `methods` are the menu's whole configuration, which lets one class serve
    // different harnesses.
    core::RegisterType<DevtoolMenu>("DevtoolMenu")
        .Field("target", &DevtoolMenu::target)
        .Field("methods", &DevtoolMenu::methods);
    // The fields bound here are the stage's settings. The player handle and the driving angle stay
    // unbound because they are run-time state that OnCreate and OnUpdate produce. `Hit` is bound
    // so that a menu button can call it.
    core::RegisterType<DevtoolStage>("DevtoolStage")
        .Field("playerTank", &DevtoolStage::playerTank)
        .Field("tankView", &DevtoolStage::tankView)
        .Field("driveRadius", &DevtoolStage::driveRadius)
        .Field("driveSpeed", &DevtoolStage::driveSpeed)
        .Field("others", &DevtoolStage::others)
        .Field("hitId", &DevtoolStage::hitId)
        .Field("hitDamage", &DevtoolStage::hitDamage)
        .Method("Hit", &DevtoolStage::Hit);
}
