// Save store costs: one key saved (one synced commit), and the start-up read
// of a few hundred keys.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/save/Storage.h"

namespace {

// Owns a temporary folder and deletes it with its contents at the end of the scope. Declare it
// before the storage that opens a file in it: locals are destroyed in reverse order, so the
// storage goes first.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tank-bench-XXXXXX").string();
        // mkdtemp writes the unique suffix over the six X characters in place, so it needs the
        // string's own writable buffer, and pattern holds the real name afterwards.
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing, which a
        // destructor must not do.
        std::filesystem::remove_all(path_, ec);
    }
    [[nodiscard]] std::filesystem::path File() const { return path_ / "save.db"; }

private:
    std::filesystem::path path_;
};

void SaveOneKey(benchmark::State& state) {
    BenchFolder folder;
    auto storage = save::Storage::Open(folder.File());
    int value = 0;
    // The rising value makes each pass save something new.
    for (auto _ : state) benchmark::DoNotOptimize(storage->Values().Save("MyCoin", ++value));
}
BENCHMARK(SaveOneKey);

void SaveOneMap(benchmark::State& state) {
    BenchFolder folder;
    auto storage = save::Storage::Open(folder.File());
    std::map<int, bool> tanks;
    for (int i = 0; i < 40; ++i) tanks[1000 + i] = i % 3 == 0;
    for (auto _ : state) benchmark::DoNotOptimize(storage->Values().Save("AllTanks", tanks));
}
BENCHMARK(SaveOneMap);

void SaveBatchOfKeys(benchmark::State& state) {
    BenchFolder folder;
    auto storage = save::Storage::Open(folder.File());
    for (auto _ : state) {
        // Lives for one pass of the loop, so making and ending the batch are timed along with its
        // 30 saves.
        save::Database::Batch batch(storage->Db());
        for (int i = 0; i < 30; ++i) storage->Values().Save("counter" + std::to_string(i), i);
    }
}
BENCHMARK(SaveBatchOfKeys);

// Open the file and read 300 keys of mixed types, as the managers do at start.
void OpenAndLoad300Keys(benchmark::State& state) {
    BenchFolder folder;
    {
        auto storage = save::Storage::Open(folder.File());
        // Ends with this block, before the storage it was made from, so the timed loop starts with
        // both objects gone.
        save::Database::Batch batch(storage->Db());
        for (int i = 0; i < 300; ++i) {
            std::string key = "key" + std::to_string(i);
            // i % 4 picks the type, 75 keys of each. The reading loop has to switch the same way,
            // or a key would be loaded as another type than it was saved.
            switch (i % 4) {
                case 0:
                    storage->Values().Save(key, i);
                    break;
                case 1:
                    storage->Values().Save(key, std::string("text value ") + key);
                    break;
                case 2:
                    storage->Values().Save(key, std::vector<int>{i, i + 1, i + 2, i + 3});
                    break;
                default:
                    storage->Values().Save(key, save::MakeDateTime(2026, 12, 27, 10, 0, i % 60));
                    break;
            }
        }
    }
    for (auto _ : state) {
        auto storage = save::Storage::Open(folder.File());
        long long sum = 0;
        for (int i = 0; i < 300; ++i) {
            std::string key = "key" + std::to_string(i);
            if (!storage->Values().Exists(key)) continue;
            switch (i % 4) {
                case 0:
                    sum += storage->Values().Load(key, 0);
                    break;
                case 1:
                    sum += static_cast<long long>(storage->Values().Load(key, std::string()).size());
                    break;
                case 2:
                    sum += static_cast<long long>(storage->Values().Load(key, std::vector<int>{}).size());
                    break;
                default:
                    // Only the lowest bit of the tick count is added: enough to use the loaded
                    // value while the sum stays small.
                    sum += storage->Values().Load(key, save::DateTime{}).time_since_epoch().count() & 1;
                    break;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(OpenAndLoad300Keys)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
