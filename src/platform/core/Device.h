// Screen and device facts: logical screen, language, folders, opening URLs, quit, vibration, frame rate.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Settings.h"

namespace core {

struct ScreenSize {
    int width = 1280;
    int height = 720;
    bool operator==(const ScreenSize&) const = default;
};

// The system language, named as the engine the game was written for names them.
enum class SystemLanguage {
    Unknown,
    Arabic,
    Chinese,  ///< "zh" with no region that says which script
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
};

struct LanguageInfo {
    SystemLanguage language = SystemLanguage::Unknown;
    std::string tag = "und";  ///< BCP-47, e.g. "zh-TW", "pt-BR", "en"
    bool operator==(const LanguageInfo&) const = default;
};

[[nodiscard]] std::string_view LanguageName(SystemLanguage language);
// One POSIX locale name ("zh_TW.UTF-8", "pt_BR@euro", "C") to a language.
// "C" and "POSIX" read as English; zh with CN or SG is simplified, with TW, HK
// or MO traditional.
[[nodiscard]] LanguageInfo LanguageFromLocale(std::string_view locale);
// The first of LANGUAGE (its first entry that names a known language), LC_ALL,
// LC_MESSAGES and LANG that is set and not empty.
[[nodiscard]] LanguageInfo DetectSystemLanguage(const EnvLookup& env);

// Only http, https and mailto addresses without control characters are opened.
[[nodiscard]] bool IsOpenableUrl(std::string_view url);

enum class UrlOutcome { Opened, Refused, Headless, NoOpener, Failed };

struct UrlRecord {
    std::string url;
    UrlOutcome outcome = UrlOutcome::Refused;
};

struct SpawnResult {
    bool started = false;
    int error = 0;  ///< errno of a failed start
};
// Starts argv[0] (looked up on PATH) with exactly these arguments, no shell;
// the child is reaped in the background.
using Spawner = std::function<SpawnResult(const std::vector<std::string>& argv)>;
[[nodiscard]] SpawnResult SpawnDetached(const std::vector<std::string>& argv);

class Device {
public:
    explicit Device(EnvLookup env = ProcessEnvironment());

    // The logical screen the game lays out on. Sizes outside 1..16384 are refused.
    [[nodiscard]] ScreenSize LogicalScreen() const { return screen_; }
    bool SetLogicalScreen(ScreenSize size);

    [[nodiscard]] SystemLanguage Language() const { return language_.language; }
    [[nodiscard]] const std::string& LanguageTag() const { return language_.tag; }
    void SetLanguage(LanguageInfo language) { language_ = std::move(language); }

    // $XDG_DATA_HOME/tank-arena (absolute XDG_DATA_HOME only), else
    // ~/.local/share/tank-arena, unless --data-dir gave one.
    [[nodiscard]] std::filesystem::path PersistentDataPath() const;
    void SetDataDirOverride(std::optional<std::filesystem::path> dir);
    bool EnsurePersistentDataPath() const;  ///< creates it; failures reported
    // "StreamingAssets" under the first asset root that has one (else the first root).
    [[nodiscard]] std::filesystem::path StreamingAssetsPath() const;

    // Opens an address with xdg-open, passed as one argument, never through a
    // shell. Every call is recorded; anything not opened is reported.
    UrlOutcome OpenUrl(std::string_view url);
    [[nodiscard]] const std::vector<UrlRecord>& OpenedUrls() const { return urls_; }
    void SetSpawner(Spawner spawner) { spawner_ = std::move(spawner); }
    void SetHeadless(bool headless) { headless_ = headless; }
    [[nodiscard]] bool Headless() const { return headless_; }

    // The engine polls this between frames and runs the quit hooks before
    // leaving. Safe to call from a signal handler.
    void RequestQuit() { quitRequested_.store(true); }
    [[nodiscard]] bool QuitRequested() const { return quitRequested_.load(); }
    void ClearQuitRequest() { quitRequested_.store(false); }

    // A desktop has no vibrator: counted, nothing else.
    void Vibrate() { ++vibrations_; }
    [[nodiscard]] int VibrationCount() const { return vibrations_; }

    // Kept for readers; the host's frame stays at 30 Hz whatever is asked.
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
    [[nodiscard]] int TargetFrameRate() const { return targetFrameRate_; }
    // Frames to wait for the display's refresh (0: none); kept in the same way.
    void SetVSyncCount(int count) { vSyncCount_ = count; }
    [[nodiscard]] int VSyncCount() const { return vSyncCount_; }

private:
    EnvLookup env_;
    ScreenSize screen_;
    LanguageInfo language_;
    std::optional<std::filesystem::path> dataDir_;
    Spawner spawner_ = SpawnDetached;
    std::vector<UrlRecord> urls_;
    bool headless_ = false;
    std::atomic<bool> quitRequested_{false};
    int vibrations_ = 0;
    int targetFrameRate_ = 30;
    int vSyncCount_ = 1;
};

// The program's device; the host configures it from the command line.
[[nodiscard]] Device& CurrentDevice();

}  // namespace core
