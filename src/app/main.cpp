// Entry of the program: command line, then the window or the headless host.
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/Host.h"
#include "app/ScriptedClicks.h"
#include "app/ScriptedDrags.h"
#include "app/ScriptedPresses.h"
#include "app/ScriptedTyping.h"
#include "game/battle/systems/BattleSystemTypes.h"
#include "game/data/GameDataCheck.h"
#include "game/devtools/PopupShowcase.h"
#include "game/devtools/StateDump.h"
#include "game/devtools/VideoRequestScript.h"
#include "game/ecs/EntityLink.h"
#include "game/frame/AudioTypes.h"
#include "game/frame/GameFrameTypes.h"
#include "game/data/LogicAccDayCtrl.h"
#include "game/data/RewardRegistration.h"
#include "game/data/SaveTypeSerializers.h"
#include "game/frame/LayerCtrl.h"
#include "game/frame/LoadingScenesCtrl.h"
#include "game/frame/PanelMgr.h"
#include "game/frame/PopupTypes.h"
#include "game/frame/TextViewTypes.h"
#include "game/menus/CarouselTypes.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/services/ServiceTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Animator.h"
#include "platform/core/CommandLine.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/OffsetWallClock.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Settings.h"
#include "platform/core/Template.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/native/DesktopWrapper.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/pool/Pool.h"
#include "platform/net/WebClient.h"
#include "platform/render/Camera.h"
#include "platform/render/Overlay.h"
#include "platform/render/RenderSystem.h"
#include "platform/rx/Timers.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Ui.h"

namespace {

// Every module registers its template types, loaders and flags before the
// command line is read and anything loads.
void RegisterModules() {
    core::RegisterCoreTypes();
    core::RegisterAnimationTypes();
    physics::RegisterTypes();
    nav::RegisterTypes();
    render::RegisterTypes();
    ui::RegisterTypes();
    audio::RegisterTypes();
    // The game's own behaviours, by subsystem.
    RegisterEcsTypes();
    RegisterLayerCtrlType();
    RegisterGameFrameTypes();
    RegisterAudioTypes();
    RegisterLoadingTypes();
    RegisterTextViewTypes();
    RegisterServiceTypes();
    RegisterLogicAccDayCtrlType();
    RegisterSaveTypes();
    RegisterPopupTypes();
    RegisterBattleSystemTypes();
    RegisterPopupShowcase();
    RegisterCarouselTypes();
    RegisterRewardTypes();
}

// The engine's module objects: made after the engine, gone before it.
struct Modules {
    explicit Modules(const native::AdvertSettings& ads) : wrapper(ads) { native::SetCurrentWrapper(&wrapper); }
    ~Modules() { native::SetCurrentWrapper(nullptr); }

    physics::World physics;
    rx::TimerScheduler timers;
    tween::TweenEngine tweens;
    pool::PoolManager pools;
    native::DesktopWrapper wrapper;
    native::AdvertPause advertPause{wrapper};
};

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv) {
    core::FlagRegistry& flags = core::CommandLineFlags();
    core::CoreFlags coreFlags;
    core::RegisterCoreFlags(flags, coreFlags);
    RegisterModules();
    std::optional<std::string> unfocusedText;
    net::RegisterFlags(flags);
    bool checkData = false;
    RegisterGameDataFlags(flags, &checkData);
    bool showcase = false;
    flags.AddSwitch("--render-showcase", "after start-up, show the renderer's test scene (shapes, sprites, texts in four scripts)",
                    &showcase);
    native::NativeFlags nativeFlags;
    native::RegisterFlags(flags, nativeFlags);
    flags.AddString("--unfocused", "FROM-TO[,FROM-TO]",
                    "headless: host ticks during which the window has no focus (the game pauses)", &unfocusedText);
    std::optional<std::int64_t> clockOffset;
    core::RegisterClockOffsetFlag(flags, &clockOffset);
    std::vector<core::FlagFrameFile> clickFlags;
    app::RegisterClickFlag(flags, &clickFlags);
    std::vector<app::ScriptedDrag> dragFlags;
    app::RegisterDragFlag(flags, &dragFlags);
    std::vector<app::ScriptedPress> pressFlags;
    app::RegisterPressFlag(flags, &pressFlags);
    std::vector<core::FlagFrameFile> typeFlags;
    app::RegisterTypeFlag(flags, &typeFlags);
    std::vector<core::FlagFrameFile> dumpFlags;
    StateDump::RegisterFlag(flags, &dumpFlags);
    std::vector<core::FlagFrameFile> videoFlags;
    VideoRequestScript::RegisterFlag(flags, &videoFlags);
    if (auto status = core::HandleCommandLine(flags, argc, argv, std::cout, std::cerr)) return *status;
    if (auto bad = VideoRequestScript::BadKind(videoFlags)) {
        std::cerr << "tank-arena: --video-request: KIND is gem or buffer, got \"" << *bad << "\"\n";
        return 2;
    }
    if (checkData) return RunGameDataCheck(std::cout);

    app::HostOptions options;
    options.realtime = coreFlags.realtime;
    options.ticks = coreFlags.frames;
    if (coreFlags.scene) options.scene = static_cast<int>(*coreFlags.scene);
    // A match started here is the match its menu button starts.
    options.beforeScene = [](int scene) { MainMenuUICtrl::PrepareSceneFromCommandLine(scene); };
    if (coreFlags.screen) {
        options.screenWidth = coreFlags.screen->width;
        options.screenHeight = coreFlags.screen->height;
    }
    if (unfocusedText) {
        auto spans = app::ParseSpans(*unfocusedText);
        if (!spans) {
            std::cerr << "tank-arena: --unfocused: expected FROM-TO[,FROM-TO...] with FROM < TO, got \""
                      << *unfocusedText << "\"\n";
            return 2;
        }
        options.unfocused = std::move(*spans);
    }
    // Without --seed every launch draws its own; the summary prints it so the run can be repeated.
    const std::int64_t seed = coreFlags.seed ? *coreFlags.seed : static_cast<std::int64_t>(core::EntropySeed());
    core::SeedRandomStreams(static_cast<std::uint64_t>(seed));
    core::AppSettings() = core::Settings::LoadStandard(coreFlags.settings);
    core::Device& device = core::CurrentDevice();
    if (coreFlags.dataDir) device.SetDataDirOverride(std::filesystem::path(*coreFlags.dataDir));
    if (coreFlags.screen) device.SetLogicalScreen({coreFlags.screen->width, coreFlags.screen->height});

    core::Engine engine;
    bool headless = coreFlags.headless || !HasDisplay();
    device.SetHeadless(headless);
    device.EnsurePersistentDataPath();
    app::SimulatedClocks clocks;
    if (headless) clocks.Install(engine);
    // --clock-offset: the game reads the host's wall clock (simulated headless) moved.
    const core::SystemWallClock systemWall;
    std::optional<core::OffsetWallClock> movedWall;
    if (clockOffset) {
        const core::WallClock& base = headless ? static_cast<const core::WallClock&>(clocks.wall) : systemWall;
        movedWall.emplace(base, static_cast<double>(*clockOffset));
        engine.SetWallClock(&*movedWall);
    }
    // Web replies reach the game in the messages phase, on the main thread.
    engine.AddPhaseHandler(core::Phase::Messages, "web replies", [] { net::DeliverCompleted(); });
    render::Screen::SetSize(options.screenWidth, options.screenHeight);
    render::RenderSystem::Instance().Attach(engine);
    input::Input::Attach(engine);
    // Headless runs keep sound timing without a device.
    audio::OpenOutput(headless);
    audio::Attach(engine);
    native::AdvertSettings ads = native::AdvertSettings::FromSettings(core::AppSettings());
    nativeFlags.ApplyTo(ads, device.PersistentDataPath());
    auto modules = std::make_unique<Modules>(ads);
    options.advertGate = [&modules](float seconds) { return modules->advertPause.HostStep(seconds); };
    // While an advert shows, its panel is drawn over the last game frame.
    render::RenderSystem::Instance().SetOverlay([&modules](render::DrawList& list) {
        const native::DesktopWrapper& w = modules->wrapper;
        if (!w.IsShowingAdvert()) return;
        bool reward = w.ShowingKind() == native::AdvertKind::Reward;
        render::DrawAdvertOverlay(list, reward ? "Rewarded video" : "Advert", w.RemainingSeconds());
    });
    std::vector<app::ScriptedClick> clicks;
    for (const core::FlagFrameFile& c : clickFlags) clicks.push_back({c.frame, c.file});
    // A panel also answers to its template's name ("主界面" for the main menu).
    app::ClickScript clickScript(std::move(clicks), [](const core::GameObject& go) -> std::string {
        const auto* panel = go.GetComponent<PanelBase>();
        if (!panel || panel->skinPath.empty()) return {};
        const std::string::size_type slash = panel->skinPath.rfind('/');
        return slash == std::string::npos ? panel->skinPath : panel->skinPath.substr(slash + 1);
    });
    clickScript.Attach(engine);
    app::DragScript dragScript(std::move(dragFlags));
    dragScript.Attach(engine);
    app::PressScript pressScript(std::move(pressFlags));
    pressScript.Attach(engine);
    app::TypeScript typeScript(std::move(typeFlags));
    typeScript.Attach(engine);
    std::vector<StateDump::Request> dumps;
    for (const core::FlagFrameFile& d : dumpFlags) dumps.push_back({d.frame, d.file});
    StateDump stateDump(std::move(dumps));
    stateDump.Attach(engine);
    std::vector<VideoRequestScript::Request> videoRequests;
    for (const core::FlagFrameFile& v : videoFlags) videoRequests.push_back({v.frame, v.file});
    VideoRequestScript videoScript(std::move(videoRequests), std::cout);
    videoScript.Attach(engine);
    // A scene that cannot be built has already been reported with its file and node.
    const bool started = app::StartGame(engine, options);
    if (started && showcase) {
        if (auto asset = core::Resources::Load<core::TemplateAsset>("Debug/RenderShowcase")) core::Instantiate(*asset);
    }
    if (started) OpenPopupShowcaseIfAsked();

    app::RunSummary summary;
    int status = 0;
    if (!started) {
        engine.DeliverQuit();  // start-up may have run a frame in scene 0, whose quit hooks save
        status = 1;
    } else if (headless) {
        summary = app::RunHeadless(engine, options, &clocks);
    } else {
        status = app::RunWindow(engine, options, summary);
    }
    net::ShutdownShared();
    // Objects go first, while the modules their destroy hooks may call still exist.
    engine.DestroyAllObjects();
    render::RenderSystem::Instance().SetOverlay(nullptr);
    modules.reset();
    audio::CloseOutput();
    // A screenshot asked for and not written is a failed run.
    if (render::RenderSystem::Instance().FinishScreenshots() > 0 && status == 0) status = 1;
    if (clickScript.failed() > 0 && status == 0) status = 1;  // the scripted walk went astray
    if (stateDump.Unwritten() > 0 && status == 0) {
        std::cerr << "tank-arena: " << stateDump.Unwritten() << " state dump(s) not written\n";
        status = 1;
    }
    if (!started) return status;  // no run to sum up
    std::printf("frames run: %lld (host ticks %lld)\ngame seconds: %.3f\nwall time: %.3f s\nseed: %lld\n",
                static_cast<long long>(summary.gameFrames), static_cast<long long>(summary.ticks), summary.gameSeconds,
                summary.wallSeconds, static_cast<long long>(seed));
    return status;
}
