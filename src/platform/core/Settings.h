// Settings: shipped defaults, the user's file, environment and command-line overrides, and secrets.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace core {

// Reads one environment variable; injectable so tests need not touch the process.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;
[[nodiscard]] EnvLookup ProcessEnvironment();
// Every variable of the process whose name starts with prefix.
[[nodiscard]] std::map<std::string, std::string> ProcessEnvironmentWithPrefix(std::string_view prefix);

// A secret value (a server key). It cannot be streamed or logged by accident:
// printing one writes a mask. Reveal() only where the value is actually sent.
class Secret {
public:
    Secret() = default;
    explicit Secret(std::string value) : value_(std::move(value)) {}
    [[nodiscard]] const std::string& Reveal() const { return value_; }
    [[nodiscard]] bool Empty() const { return value_.empty(); }
    friend std::ostream& operator<<(std::ostream& out, const Secret& secret);

private:
    std::string value_;
};

// Where the value in force came from; later sources override earlier ones.
enum class SettingSource { Shipped, UserFile, Environment, CommandLine };

// Settings are addressed by dotted keys: the member "SERVER_URL" of the object
// "Config_Android" is "Config_Android.SERVER_URL". Leaves are strings, whole
// numbers, real numbers or booleans. The shipped file's member "secretKeys"
// (an array of keys) names the secrets; it is not itself a setting.
//
// Environment: TANK_SETTING_<KEY> overrides KEY, where KEY is upper-cased and
// every character other than a letter or digit becomes "_":
// Config_Android.SERVER_URL <- TANK_SETTING_CONFIG_ANDROID_SERVER_URL.
// Overrides given as text are converted to the kind of the value they replace;
// a text that does not convert is reported and ignored.
//
// Every layer over the shipped file (the user's file, the environment, --set)
// follows one rule: it may only change a shipped setting, and only with a value
// of that setting's kind. An unknown key, or an object where a plain value is
// shipped, is reported and ignored; the earlier value stands.
class Settings {
public:
    using Value = std::variant<bool, long long, double, std::string>;

    static constexpr std::string_view kEnvironmentPrefix = "TANK_SETTING_";
    static constexpr std::string_view kSecretListKey = "secretKeys";

    // Replaces everything with the shipped defaults. Malformed text is reported
    // and leaves the settings empty (every read then takes its default).
    bool LoadShipped(std::string_view jsonText, std::string_view origin);
    // The user's file: a missing file is fine; a malformed one, or one nested
    // deeper than kJsonMaxDepth, is reported in one line and ignored as a whole;
    // an entry the rule above refuses is reported and skipped.
    bool LoadUserFile(const std::filesystem::path& file);
    bool LoadUserText(std::string_view jsonText, std::string_view origin);
    // Applies TANK_SETTING_* variables (name -> value). A variable that matches
    // no known key is reported.
    void ApplyEnvironment(const std::map<std::string, std::string>& variables);
    // One override from text (environment or --set KEY=VALUE); false when refused.
    bool ApplyOverride(std::string_view key, std::string_view text, SettingSource source);

    // The standard start-up order: assets/settings.json, the user's file, the
    // environment, then the command line's (key, value) pairs.
    [[nodiscard]] static Settings LoadStandard(const std::vector<std::pair<std::string, std::string>>& commandLine);
    // The same with the environment given: env for the config folder,
    // settingVariables for the TANK_SETTING_* overrides.
    [[nodiscard]] static Settings LoadStandard(const std::vector<std::pair<std::string, std::string>>& commandLine,
                                               const EnvLookup& env,
                                               const std::map<std::string, std::string>& settingVariables);

    [[nodiscard]] bool Has(std::string_view key) const;
    [[nodiscard]] bool IsSecret(std::string_view key) const;
    [[nodiscard]] std::optional<SettingSource> SourceOf(std::string_view key) const;

    // Typed reads. A missing key, a value of another kind, or a secret key
    // read in the clear gives the default and is reported once per key.
    // Text that converts exactly is accepted for numbers and booleans.
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    [[nodiscard]] int GetInt(std::string_view key, int fallback = 0) const;
    [[nodiscard]] float GetFloat(std::string_view key, float fallback = 0.0f) const;
    [[nodiscard]] double GetDouble(std::string_view key, double fallback = 0.0) const;
    [[nodiscard]] bool GetBool(std::string_view key, bool fallback = false) const;
    // Only for keys listed as secret; other keys are refused (reported, empty).
    [[nodiscard]] Secret GetSecret(std::string_view key) const;

    [[nodiscard]] std::vector<std::string> Keys() const;  ///< sorted
    // One line per setting, "key = value (source)", secrets masked.
    [[nodiscard]] std::string Describe() const;

private:
    struct Entry {
        Value value;
        SettingSource source = SettingSource::Shipped;
    };

    void Report(std::string_view key, std::string_view problem) const;
    void ReportOnce(std::string_view key, std::string_view problem) const;
    // The value for a typed read, or null (reported) when missing or secret.
    [[nodiscard]] const Value* Lookup(std::string_view key) const;
    bool Merge(std::string_view jsonText, std::string_view origin, SettingSource source);
    // True when some key in force starts with "prefix.".
    [[nodiscard]] bool HasSettingsUnder(std::string_view prefix) const;

    std::map<std::string, Entry, std::less<>> entries_;
    std::set<std::string, std::less<>> secrets_;
    mutable std::set<std::string, std::less<>> reported_;  ///< keys already reported by reads
};

// The environment variable that overrides key.
[[nodiscard]] std::string SettingEnvironmentName(std::string_view key);
// $XDG_CONFIG_HOME/tank-arena/settings.json, else ~/.config/tank-arena/settings.json;
// nothing when neither an absolute XDG_CONFIG_HOME nor HOME is known.
[[nodiscard]] std::optional<std::filesystem::path> UserSettingsFile(const EnvLookup& env);

// The settings in force for the program; the host loads them at start-up.
[[nodiscard]] Settings& AppSettings();

}  // namespace core
