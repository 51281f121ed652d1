// Whole passes of an arena match as the program runs it headless: the wilderness brawl (the mode
// whose tables field the most computer tanks) with the player and 35 computer tanks, beside a
// pass of the same engine and modules over an empty scene. Reports passes per second and the
// heap allocations of the timed passes, once every tank is in. The tables are loaded once per
// process, so every match case here uses the same populations.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "AllocationCounter.h"
#include "app/EngineModules.h"
#include "app/Host.h"
#include "game/battle/systems/BattleSystemTypes.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/LogicAccDayCtrl.h"
#include "game/data/RewardRegistration.h"
#include "game/data/SaveTypeSerializers.h"
#include "game/devtools/PopupShowcase.h"
#include "game/ecs/EntityLink.h"
#include "game/ecs/GameEcs.h"
#include "game/frame/AllTypes.h"
#include "game/frame/AudioTypes.h"
#include "game/frame/GameFrameTypes.h"
#include "game/frame/LayerCtrl.h"
#include "game/frame/LoadingScenesCtrl.h"
#include "game/frame/PopupTypes.h"
#include "game/frame/TextViewTypes.h"
#include "game/menus/CarouselTypes.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/services/ServiceTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Animator.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/input/Input.h"
#include "platform/native/DesktopWrapper.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/net/WebClient.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/pool/Pool.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/rx/Timers.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Ui.h"

namespace {

constexpr int kWilderness = 2;
constexpr int kTimedPasses = 3000;  // 100 s of game time per case
constexpr float kPass = 1.0f / app::kFramesPerSecond;

std::filesystem::path ScratchDir(const std::string& name) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tank-bench-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// An asset root in front of the shipped ones whose computer-tank populations each sum to `count`
// (the first slot of a row takes the difference).
std::filesystem::path PopulationRoot(int count) {
    const std::filesystem::path root = ScratchDir("assets-" + std::to_string(count));
    const std::string file = "gamedata/30__AIConfigure.json";
    std::ifstream in(std::filesystem::path(TANK_ASSETS_DIR) / file);
    nlohmann::ordered_json table = nlohmann::ordered_json::parse(in);
    for (auto& row : table["rows"]) {
        int sum = 0;
        for (std::size_t i = 1; i < row.size(); ++i) sum += std::stoi(row[i].get<std::string>());
        for (std::size_t i = 1; i < row.size(); ++i) {
            const int cell = std::stoi(row[i].get<std::string>());
            if (cell == 0) continue;
            row[i] = std::to_string(cell + count - sum);
            break;
        }
    }
    std::filesystem::create_directories(root / "gamedata");
    std::ofstream(root / file) << table.dump();
    return root;
}

// The program's start-up, headless and offline, into `scene` (none for an empty engine).
class Program {
public:
    Program(int scene, int computerTanks) {
        RegisterAllTypes();
        std::vector<std::filesystem::path> roots = {TANK_ASSETS_DIR, TANK_GENERATED_DIR};
        if (computerTanks > 0) roots.insert(roots.begin(), PopulationRoot(computerTanks));
        core::SetAssetRoots(roots);
        core::SeedRandomStreams(7);
        core::AppSettings() = core::Settings::LoadStandard({});
        core::Device& device = core::CurrentDevice();
        device.SetDataDirOverride(ScratchDir("data"));
        device.SetHeadless(true);
        device.EnsurePersistentDataPath();
        net::Shared().SetOffline(true);
        clocks_.Install(engine_);
        engine_.AddPhaseHandler(core::Phase::Messages, "web replies", [] { net::DeliverCompleted(); });
        render::Screen::SetSize(1280, 720);
        render::RenderSystem::Instance().Attach(engine_);
        input::Input::Attach(engine_);
        audio::OpenOutput(true);
        audio::Attach(engine_);
        modules_ = std::make_unique<app::EngineModules>(native::AdvertSettings::FromSettings(core::AppSettings()));
        if (scene < 0) return;
        app::HostOptions options;
        options.scene = scene;
        options.beforeScene = [](int k) {
            MainMenuUICtrl::PrepareSceneFromCommandLine(k);
            GlobalPersistanceData::isGuidance =
                false;  // a profile past the tutorial, whose matches have computer tanks
        };
        started_ = app::StartGame(engine_, options);
    }
    ~Program() {
        engine_.DeliverQuit();
        net::ShutdownShared();
        engine_.DestroyAllObjects();
        modules_.reset();
        audio::CloseOutput();
        Contexts::sharedInstance().Reset();
        core::SetAssetRoots({TANK_ASSETS_DIR, TANK_GENERATED_DIR});
    }

    [[nodiscard]] bool Started() const { return started_; }

    void Pass() {
        clocks_.Tick();
        engine_.RunFrame(kPass);
    }

    [[nodiscard]] static int LiveTanks() {
        int n = 0;
        for (GameEntity* e : Contexts::sharedInstance().game().GetGroup(GameMatcher::Tank()).GetEntities<GameEntity>())
            if (!e->isDestroy()) ++n;
        return n;
    }

private:
    core::Engine engine_;
    app::SimulatedClocks clocks_;
    std::unique_ptr<app::EngineModules> modules_;
    bool started_ = true;
};

// Passes from 25 s into the match: the countdown is over and every computer tank has come in
// (one each 0.5 s), so the pooled effects have had their first returns.
void TimePasses(benchmark::State& state, Program& program) {
    for (int warm = 0; warm < 25 * app::kFramesPerSecond; ++warm) program.Pass();
    state.counters["tanks_at_start"] = Program::LiveTanks();
    // TANK_BENCH_ALLOC_STACKS=1: the call stack of every allocation in the timed passes, on stderr.
    const char* stacks = std::getenv("TANK_BENCH_ALLOC_STACKS");
    bench_support::TraceAllocations(stacks && *stacks == '1');
    const long long before = bench_support::AllocationCount();
    long long allocatingPasses = 0;
    for (auto _ : state) {
        const long long at = bench_support::AllocationCount();
        program.Pass();
        if (bench_support::AllocationCount() != at) ++allocatingPasses;
    }
    const long long made = bench_support::AllocationCount() - before;
    bench_support::TraceAllocations(false);
    state.counters["passes_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs_per_pass"] = static_cast<double>(made) / static_cast<double>(state.iterations());
    state.counters["allocating_passes"] = static_cast<double>(allocatingPasses);
    state.counters["tanks_at_end"] = Program::LiveTanks();
}

// args: scene, computer tanks.
void BM_MatchPass(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    const int computerTanks = static_cast<int>(state.range(1));
    Program program(scene, computerTanks);
    if (!program.Started()) {
        state.SkipWithError("the scene could not be built");
        return;
    }
    TimePasses(state, program);
}
BENCHMARK(BM_MatchPass)
    ->ArgNames({"scene", "computer_tanks"})
    ->Args({kWilderness, 35})
    ->Iterations(kTimedPasses)
    ->Unit(benchmark::kMicrosecond);

// The same engine, modules and host clocks with no scene loaded: what a pass costs before any game.
void BM_EmptyScenePass(benchmark::State& state) {
    Program program(-1, 0);
    for (int i = 0; i < 60; ++i) program.Pass();
    const long long before = bench_support::AllocationCount();
    for (auto _ : state) program.Pass();
    state.counters["passes_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs_per_pass"] =
        static_cast<double>(bench_support::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EmptyScenePass)->Iterations(kTimedPasses)->Unit(benchmark::kMicrosecond);

}  // namespace
