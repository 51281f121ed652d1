// Entry of the program: command line, then the window or the headless host.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/EngineModules.h"
#include "app/Host.h"
#include "app/ScriptedClicks.h"
#include "app/ScriptedDrags.h"
#include "app/ScriptedPresses.h"
#include "app/ScriptedTyping.h"
#include "game/battle/systems/BattleSystemTypes.h"
#include "game/data/GameDataCheck.h"
#include "game/data/LogicAccDayCtrl.h"
#include "game/data/PlayerInfoSystem.h"
#include "game/data/RewardRegistration.h"
#include "game/data/SaveKeys.h"
#include "game/data/SaveTypeSerializers.h"
#include "game/devtools/AutoPlay.h"
#include "game/devtools/DevtoolScenes.h"
#include "game/devtools/MatchHash.h"
#include "game/devtools/PopupShowcase.h"
#include "game/devtools/StateDump.h"
#include "game/devtools/VideoRequestScript.h"
#include "game/ecs/EntityLink.h"
#include "game/frame/AllTypes.h"
#include "game/frame/AudioTypes.h"
#include "game/frame/GameFrameTypes.h"
#include "game/frame/LayerCtrl.h"
#include "game/frame/LoadingScenesCtrl.h"
#include "game/frame/PanelMgr.h"
#include "game/frame/PopupTypes.h"
#include "game/frame/TextViewTypes.h"
#include "game/menus/CarouselTypes.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/services/AdMgr.h"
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
#include "platform/native/DesktopWrapper.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/net/WebClient.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/pool/Pool.h"
#include "platform/render/Camera.h"
#include "platform/render/Overlay.h"
#include "platform/render/RenderSystem.h"
#include "platform/rx/Timers.h"
#include "platform/save/Storage.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Ui.h"

namespace {

// --autoplay without --data-dir: a fresh profile in a folder of its own (see below), so
// runs repeat and the player's own save is left alone. Removed when the run ends.
struct ThrowawayProfile {
    // mkdtemp creates the folder and writes its final name over the X's in `pattern`, which is why
    // it gets a writable buffer. On failure `folder` stays empty, and main tests for that.
    ThrowawayProfile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tank-arena-autoplay-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder = pattern;
    }
    ~ThrowawayProfile() {
        if (folder.empty()) return;
        // The error_code overload reports a failed removal instead of throwing, since an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // A copy would remove the same folder while the other object still stood for it.
    ThrowawayProfile(const ThrowawayProfile&) = delete;
    ThrowawayProfile& operator=(const ThrowawayProfile&) = delete;
    std::filesystem::path folder;
};

// A variable that is set but empty counts as no display. When neither names one, main runs
// headless even without the flag.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

}  // namespace

// Runs in a fixed order: register flags, parse and validate them, choose the profile folder, build
// the engine and its modules, attach the scripts, start the game, run a host, then tear down. The
// values refused in this function return 2; a failed start, a window that cannot open or a missing
// script result gives 1. Locals are destroyed in reverse order, so the scripts declared after the
// engine can still take their handlers off it.
int main(int argc, char** argv) {
    core::FlagRegistry& flags = core::CommandLineFlags();
    core::CoreFlags coreFlags;
    core::RegisterCoreFlags(flags, coreFlags);
    RegisterAllTypes();
    std::optional<std::string> unfocusedText;
    net::RegisterFlags(flags);
    bool checkData = false;
    RegisterGameDataFlags(flags, &checkData);
    bool showcase = false;
    flags.AddSwitch("--render-showcase",
                    "after start-up, show the renderer's test scene (shapes, sprites, texts in four scripts)",
                    &showcase);
    native::NativeFlags nativeFlags;
    native::RegisterFlags(flags, nativeFlags);
    flags.AddString("--unfocused", "FROM-TO[,FROM-TO]",
                    "headless: host ticks during which the window has no focus (the game pauses)", &unfocusedText);
    std::optional<std::int64_t> clockOffset;
    core::RegisterClockOffsetFlag(flags, &clockOffset);
    std::vector<app::ScriptedClick> clickFlags;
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
    AutoPlay::Flags autoplayFlags;
    AutoPlay::RegisterFlags(flags, &autoplayFlags);
    bool matchHashFlag = false;
    flags.AddSwitch("--match-hash",
                    "at the end, print one hash over the game state of every pass (entity IDs, positions, "
                    "rotations, health, level, experience, score); drawing never changes it",
                    &matchHashFlag);
    // The registered variables are filled in here, so flags must be registered above this line and
    // read below it. A returned status ends the program at once, before any engine exists.
    if (auto status = core::HandleCommandLine(flags, argc, argv, std::cout, std::cerr)) return *status;
    if (auto bad = VideoRequestScript::BadKind(videoFlags)) {
        std::cerr << "tank-arena: --video-request: KIND is gem or buffer, got \"" << *bad << "\"\n";
        return 2;
    }
    if (auto bad = DevtoolScenes::BadName()) {
        std::cerr << "tank-arena: --devtool: no harness \"" << *bad << "\"; see --help for the names\n";
        return 2;
    }
    // The data check ends here, before a seed is drawn, a profile folder chosen or the engine
    // built.
    if (checkData) return RunGameDataCheck(std::cout);
    // The range is tested only with --autoplay: --scene 5 is refused here then, and without it the
    // number goes on to the host options as given.
    if (autoplayFlags.on && coreFlags.scene && (*coreFlags.scene < 0 || *coreFlags.scene > 4)) {
        std::cerr << "tank-arena: --autoplay plays the arena scenes 1 to 4 (or starts in the menu, 0), got --scene "
                  << *coreFlags.scene << "\n";
        return 2;
    }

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
    // The cast wraps a negative seed, -1 becoming 2^64 - 1, while the summary prints the signed
    // number.
    core::SeedRandomStreams(static_cast<std::uint64_t>(seed));
    core::AppSettings() = core::Settings::LoadStandard(coreFlags.settings);
    core::Device& device = core::CurrentDevice();
    if (coreFlags.dataDir) device.SetDataDirOverride(std::filesystem::path(*coreFlags.dataDir));
    // Declared before the engine, so the folder is deleted after the engine is gone.
    std::optional<ThrowawayProfile> throwaway;
    // An explicit --data-dir wins: no temporary folder is made, and the starting values further
    // down are not written into the given one.
    if (autoplayFlags.on && !coreFlags.dataDir) {
        throwaway.emplace();
        if (throwaway->folder.empty()) {
            std::cerr << "tank-arena: --autoplay: no temporary folder for its profile; give --data-dir\n";
            return 1;
        }
        device.SetDataDirOverride(throwaway->folder);
    }
    if (coreFlags.screen) device.SetLogicalScreen({coreFlags.screen->width, coreFlags.screen->height});

    core::Engine engine;
    // A missing display turns a windowed run into a headless one instead of failing to open a
    // window.
    bool headless = coreFlags.headless || !HasDisplay();
    device.SetHeadless(headless);
    // Both possible folder overrides are set by now, and the saves below need the folder in place.
    device.EnsurePersistentDataPath();
    if (throwaway) {
        // A returning player: past the tutorial, with the wilderness unlocked and at the level
        // that opens the seasonal mode. The level follows the experience at every load, so
        // it is the experience that is stored.
        save::Shared().Values().Save(savekeys::kIsGuidance, true);
        save::Shared().Values().Save(savekeys::kMidModleUnLock, true);
        // When no experience total is found for that level, nothing is stored for it.
        if (std::optional<int> exp = PlayerInfoSystem::ExpToReach(AdMgr::lockLevel))
            save::Shared().Values().Save(savekeys::kPlayerExp, *exp);
    }
    app::SimulatedClocks clocks;
    // Installed before the offset clock, which may replace the wall clock set here with one built
    // on top of it.
    if (headless) clocks.Install(engine);
    // --clock-offset: the game reads the host's wall clock (simulated headless) moved.
    const core::SystemWallClock systemWall;
    // Kept at function level because the engine is handed its address; inside the block below it
    // would be gone before the first frame.
    std::optional<core::OffsetWallClock> movedWall;
    if (clockOffset) {
        // The cast gives both branches the same base type, so `base` refers to the chosen clock
        // itself.
        const core::WallClock& base = headless ? static_cast<const core::WallClock&>(clocks.wall) : systemWall;
        movedWall.emplace(base, static_cast<double>(*clockOffset));
        engine.SetWallClock(&*movedWall);
    }
    // Web replies reach the game in the messages phase, on the main thread.
    engine.AddPhaseHandler(core::Phase::Messages, "web replies", [] { net::DeliverCompleted(); });
    // The options carry the --screen size or their own default, so this call covers both, while
    // the device is overridden only when the flag is given.
    render::Screen::SetSize(options.screenWidth, options.screenHeight);
    render::RenderSystem::Instance().Attach(engine);
    input::Input::Attach(engine);
    // Headless runs keep sound timing without a device.
    audio::OpenOutput(headless);
    audio::Attach(engine);
    native::AdvertSettings ads = native::AdvertSettings::FromSettings(core::AppSettings());
    // The command-line values go over the loaded settings, and this must happen before the modules
    // are built from `ads`.
    nativeFlags.ApplyTo(ads, device.PersistentDataPath());
    auto modules = std::make_unique<app::EngineModules>(ads);
    // The pointer is captured by reference, so the gate must not be called after modules.reset().
    // The window host asks it once per tick and skips the game frame when it answers false, still
    // counting the tick.
    options.advertGate = [&modules](float seconds) { return modules->advertPause.HostStep(seconds); };
    // While an advert shows, its panel is drawn over the last game frame.
    render::RenderSystem::Instance().SetOverlay([&modules](render::DrawList& list) {
        const native::DesktopWrapper& w = modules->wrapper;
        // Without an advert on show the overlay adds nothing to the draw list.
        if (!w.IsShowingAdvert()) return;
        bool reward = w.ShowingKind() == native::AdvertKind::Reward;
        render::DrawAdvertOverlay(list, reward ? "Rewarded video" : "Advert", w.RemainingSeconds());
    });
    std::vector<app::ScriptedClick> clicks = std::move(clickFlags);
    // A panel also answers to its template's name ("主界面" for the main menu).
    app::ClickScript clickScript(std::move(clicks), [](const core::GameObject& go) -> std::string {
        // An empty answer means the object has no second name, as for one without a panel or with
        // no skin path.
        const auto* panel = go.GetComponent<PanelBase>();
        if (!panel || panel->skinPath.empty()) return {};
        const std::string::size_type slash = panel->skinPath.rfind('/');
        // Keeps what follows the last slash: "A/B/Main" gives "Main", and a path without a slash
        // is used whole.
        return slash == std::string::npos ? panel->skinPath : panel->skinPath.substr(slash + 1);
    });
    clickScript.Attach(engine);
    // The drag, press and typing scripts are built whether or not their flags were given; with an
    // empty list, Attach registers no handler.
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
    // For this flag `file` carries the KIND text that BadKind looked at after parsing.
    for (const core::FlagFrameFile& v : videoFlags) videoRequests.push_back({v.frame, v.file});
    VideoRequestScript videoScript(std::move(videoRequests), std::cout);
    videoScript.Attach(engine);
    MatchHash matchHash;
    // Attached for --autoplay as well, because its summary prints the number of passes counted
    // here.
    if (autoplayFlags.on || matchHashFlag) matchHash.Attach(engine);
    AutoPlay::Options autoplayOptions;
    if (autoplayFlags.next) autoplayOptions.plan = *AutoPlay::ParsePlan(*autoplayFlags.next);
    // Scene 0, the menu, and a missing --scene both leave the default in place; --scene 3 sets 3.
    if (coreFlags.scene && *coreFlags.scene >= 1) autoplayOptions.scene = static_cast<int>(*coreFlags.scene);
    autoplayOptions.log = &std::cout;
    autoplayOptions.stopAfter = autoplayFlags.matches;
    AutoPlay autoplay(std::move(autoplayOptions));
    // The scripts and autoplay are attached before StartGame, since start-up may already run a
    // frame.
    if (autoplayFlags.on) autoplay.Attach(engine);
    // A scene that cannot be built has already been reported with its file and node.
    const bool started = app::StartGame(engine, options);
    // The showcase is added to a scene that was built, so a failed start skips it; an asset that
    // does not load is passed over.
    if (started && showcase) {
        if (auto asset = core::Resources::Load<core::TemplateAsset>("Debug/RenderShowcase")) core::Instantiate(*asset);
    }
    if (started) OpenPopupShowcaseIfAsked();
    if (started) DevtoolScenes::OpenIfAsked();

    app::RunSummary summary;
    int status = 0;
    if (!started) {
        engine.DeliverQuit();  // start-up may have run a frame in scene 0, whose quit hooks save
        status = 1;
    } else if (headless) {
        // The simulated clocks go only to the headless host; the window host sets a real clock of
        // its own.
        summary = app::RunHeadless(engine, options, &clocks);
    } else {
        // If the window cannot open this gives 1, and the teardown and summary below still run.
        status = app::RunWindow(engine, options, summary);
    }
    net::ShutdownShared();
    // Objects go first, while the modules their destroy hooks may call still exist.
    engine.DestroyAllObjects();
    // The overlay reads the modules through a captured reference, so it is cleared before they are
    // destroyed; a later draw would otherwise go through a null pointer.
    render::RenderSystem::Instance().SetOverlay(nullptr);
    modules.reset();
    audio::CloseOutput();
    // A screenshot asked for and not written is a failed run.
    if (render::RenderSystem::Instance().FinishScreenshots() > 0 && status == 0) status = 1;
    if (clickScript.failed() > 0 && status == 0) status = 1;  // the scripted walk went astray
    // Like the checks above, this changes the status only while it is still 0, but the dumps that
    // are missing go unmentioned if something failed earlier.
    if (stateDump.Unwritten() > 0 && status == 0) {
        std::cerr << "tank-arena: " << stateDump.Unwritten() << " state dump(s) not written\n";
        status = 1;
    }
    if (!started) return status;  // no run to sum up
    // The casts make the arguments fit %lld whatever integer type the counters have.
    std::printf("frames run: %lld (host ticks %lld)\ngame seconds: %.3f\nwall time: %.3f s\nseed: %lld\n",
                static_cast<long long>(summary.gameFrames), static_cast<long long>(summary.ticks), summary.gameSeconds,
                summary.wallSeconds, static_cast<long long>(seed));
    // The summary mixes printf and std::cout. Flushing one before the other writes keeps the lines
    // in order even where the two buffer separately.
    std::fflush(stdout);
    if (autoplayFlags.on) autoplay.PrintSummary(std::cout, matchHash.passes(), summary.wallSeconds);
    std::cout.flush();
    // Padded with zeros to 16 hex digits, the full width of 64 bits, so hashes line up: 0xab
    // prints as 00000000000000ab.
    if (matchHashFlag) std::printf("match hash: %016llx\n", static_cast<unsigned long long>(matchHash.value()));
    return status;
}
