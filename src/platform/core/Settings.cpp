// Layered settings. No report ever carries a value: a value may be a secret.
#include "platform/core/Settings.h"

#include <cctype>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "platform/core/AssetPaths.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"

// Holds one sorted map from dotted key to value and source layer, filled in rising priority:
// shipped JSON, the user's JSON, environment variables, then command-line pairs. Both JSON layers
// pass through Merge, which flattens nested objects into dotted keys; the other two pass through
// ApplyOverride, which converts text to the kind already stored. The shipped layer has to load
// first, because it alone can add keys and set their kinds, and loading it again clears the other
// layers. Typed getters reach the map through Lookup, which turns secret keys away, and fall back
// to the caller's default when a value does not fit.
extern char** environ;

namespace core {
namespace {

using Value = Settings::Value;

// The indexes follow the order of alternatives in Value. Reordering that variant means changing
// this switch, ConvertLike, Format and the index tests in Merge together.
const char* KindName(const Value& v) {
    switch (v.index()) {
        case 0:
            return "boolean";
        case 1:
            return "whole number";
        case 2:
            return "number";
        default:
            return "text";
    }
}

const char* SourceName(SettingSource source) {
    switch (source) {
        case SettingSource::Shipped:
            return "shipped";
        case SettingSource::UserFile:
            return "user file";
        case SettingSource::Environment:
            return "environment";
        case SettingSource::CommandLine:
            return "command line";
    }
    // Reached only with a value outside the enum. With no default label above, a compiler can warn
    // when a new source has no name here.
    return "?";
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which plain char can hold for non-ASCII bytes.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Case is ignored but spaces are not trimmed: "YES" gives true, while " yes" and an empty text
// give nothing.
std::optional<bool> ParseBool(std::string_view text) {
    std::string t = Lower(text);
    if (t == "true" || t == "1" || t == "yes" || t == "on") return true;
    if (t == "false" || t == "0" || t == "no" || t == "off") return false;
    return std::nullopt;
}

std::optional<long long> ParseInteger(std::string_view text) {
    // std::from_chars takes a leading minus but not a plus, so one plus is removed by hand: "+5"
    // is read as 5.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // A lone "+" is empty by now, and "++5" still starts with a plus; both are refused.
    if (text.empty() || text.front() == '+') return std::nullopt;
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be used up: "12px" stops at the p and is refused. A number too large for
    // long long sets ec and is refused as well.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<double> ParseReal(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // std::from_chars also reads "inf" and "nan", so the finite test is what keeps them out of the
    // settings.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Converts override text to the kind of the value it replaces.
std::optional<Value> ConvertLike(const Value& like, std::string_view text) {
    // The kind of the stored value decides how the text is read: "1" becomes true over a boolean,
    // 1 over a whole number, 1.0 over a real number and stays "1" over text.
    switch (like.index()) {
        case 0:
            if (auto b = ParseBool(text)) return Value{*b};
            return std::nullopt;
        case 1:
            if (auto i = ParseInteger(text)) return Value{*i};
            return std::nullopt;
        case 2:
            if (auto d = ParseReal(text)) return Value{*d};
            return std::nullopt;
        default:
            // Text takes anything, including an empty string, so an override of a text setting
            // cannot fail here.
            return Value{std::string(text)};
    }
}

std::optional<Value> FromJson(const Json& j) {
    if (j.is_boolean()) return Value{j.get<bool>()};
    // This test must come before is_number_integer, which is also true for unsigned numbers; a
    // value above LLONG_MAX would otherwise be converted to a wrong signed one.
    if (j.is_number_unsigned()) {
        auto u = j.get<unsigned long long>();
        // 9223372036854775807 still fits; 9223372036854775808 is refused.
        if (u > static_cast<unsigned long long>(LLONG_MAX)) return std::nullopt;
        return Value{static_cast<long long>(u)};
    }
    if (j.is_number_integer()) return Value{j.get<long long>()};
    if (j.is_number_float()) return Value{j.get<double>()};
    if (j.is_string()) return Value{j.get<std::string>()};
    // Null and arrays end up here; Merge handles objects before it calls this.
    return std::nullopt;
}

std::string Format(const Value& v) {
    switch (v.index()) {
        case 0:
            return std::get<bool>(v) ? "true" : "false";
        case 1:
            return std::to_string(std::get<long long>(v));
        case 2:
            // The JSON writer gives a short form that reads back to the same double: 0.1 prints as
            // 0.1, where std::to_string would print 0.100000.
            return nlohmann::json(std::get<double>(v)).dump();
        default:
            // Dumping as JSON adds quotes and escapes line breaks, which keeps each setting on one
            // line in Describe. The replace handler matters because override text may not be valid
            // UTF-8, and the default handler would throw.
            return nlohmann::json(std::get<std::string>(v))
                .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

}  // namespace

// The mask is the same for an empty secret, so the output does not show whether one is set.
std::ostream& operator<<(std::ostream& out, const Secret&) {
    return out << "<secret>";
}

EnvLookup ProcessEnvironment() {
    return [](std::string_view name) -> std::optional<std::string> {
        // std::getenv needs a terminated string and a string_view need not have one, hence the
        // copy. A variable that is set but empty comes back as an empty string, not as nothing.
        const char* v = std::getenv(std::string(name).c_str());
        if (!v) return std::nullopt;
        return std::string(v);
    };
}

std::map<std::string, std::string> ProcessEnvironmentWithPrefix(std::string_view prefix) {
    std::map<std::string, std::string> out;
    // The list ends with a null pointer, and environ itself may be null when the environment has
    // been cleared.
    for (char** e = environ; e && *e; ++e) {
        std::string_view entry(*e);
        if (entry.substr(0, prefix.size()) != prefix) continue;
        // The first "=" splits the entry, so a value may hold more of them: "A=b=c" gives the
        // value "b=c".
        size_t eq = entry.find('=');
        if (eq == std::string_view::npos) continue;
        out.emplace(std::string(entry.substr(0, eq)), std::string(entry.substr(eq + 1)));
    }
    return out;
}

std::string SettingEnvironmentName(std::string_view key) {
    std::string out(Settings::kEnvironmentPrefix);
    for (char c : key) {
        auto u = static_cast<unsigned char>(c);
        // The mapping loses information: "a.b" and "a_b" both end in A_B, which is why
        // ApplyEnvironment allows several keys per name. The 0x80 test keeps the result ASCII
        // whatever the locale says, so a two-byte UTF-8 letter becomes two underscores.
        out += std::isalnum(u) && u < 0x80 ? static_cast<char>(std::toupper(u)) : '_';
    }
    return out;
}

std::optional<std::filesystem::path> UserSettingsFile(const EnvLookup& env) {
    // An empty or relative XDG_CONFIG_HOME counts as unset, and the search goes on to HOME.
    if (auto xdg = env("XDG_CONFIG_HOME"); xdg && !xdg->empty() && xdg->front() == '/')
        return std::filesystem::path(*xdg) / "tank-arena" / "settings.json";
    if (auto home = env("HOME"); home && !home->empty())
        return std::filesystem::path(*home) / ".config" / "tank-arena" / "settings.json";
    return std::nullopt;
}

void Settings::Report(std::string_view key, std::string_view problem) const {
    ErrorChannel::Report(Str("settings: \"", key, "\" ", problem));
}

// Returns false only when the document is refused as a whole, and then nothing has been changed.
// Single entries that are skipped still leave the result true.
bool Settings::Merge(std::string_view jsonText, std::string_view origin, SettingSource source) {
    JsonParse<Json> parsed = ParseJson(jsonText);
    if (!parsed.Ok()) {
        // The parser's own message quotes the text near the fault, which may be
        // a secret; name only the place.
        if (parsed.tooDeep)
            ErrorChannel::Report(Str("settings: ", origin, " nests deeper than ", kJsonMaxDepth, " levels (near byte ",
                                     parsed.position, "); ignored"));
        else
            ErrorChannel::Report(
                Str("settings: ", origin, " is not valid JSON (near byte ", parsed.position + 1, "); ignored"));
        return false;
    }
    const Json& root = *parsed.tree;
    if (!root.is_object()) {
        ErrorChannel::Report(Str("settings: ", origin, " must hold a JSON object; ignored"));
        return false;
    }
    // The list is read from whichever layer is being merged and only ever adds names, so a user's
    // file can mark more keys as secret but cannot unmark one. A listed key need not exist.
    if (auto it = root.find(kSecretListKey); it != root.end()) {
        if (!it->is_array()) {
            ErrorChannel::Report(Str("settings: ", origin, ": \"", kSecretListKey, "\" must be an array of keys"));
        } else {
            for (const auto& k : *it) {
                if (k.is_string())
                    secrets_.insert(k.get<std::string>());
                else
                    ErrorChannel::Report(
                        Str("settings: ", origin, ": \"", kSecretListKey, "\" holds a non-text entry"));
            }
        }
    }
    const bool shipped = source == SettingSource::Shipped;
    // Objects still to walk with their key prefixes; a loop, not recursion, so
    // no file can exhaust the stack.
    std::vector<std::pair<const Json*, std::string>> pending{{&root, std::string()}};
    // The last object added is walked first, after the plain members of the current one:
    // {"a":{"b":1},"c":2} stores "c" and then "a.b".
    while (!pending.empty()) {
        // The pair is moved out before pop_back destroys it, since the loop below adds to the same
        // vector. The node pointer stays good because it points into the parsed tree, not into the
        // vector.
        auto [node, prefix] = std::move(pending.back());
        pending.pop_back();
        for (auto it = node->begin(); it != node->end(); ++it) {
            // Only the top-level member is the secret list; the same name deeper down is an
            // ordinary key.
            if (prefix.empty() && it.key() == kSecretListKey) continue;
            std::string key = prefix.empty() ? it.key() : Str(prefix, ".", it.key());
            auto existing = entries_.find(key);
            if (it->is_object()) {
                // Over the shipped layer an object is entered only if some stored key lies below
                // it. An unknown group therefore gives one report instead of one per member.
                if (!shipped && existing != entries_.end()) {
                    Report(key, Str("in ", origin, " should be a ", KindName(existing->second.value),
                                    ", not an object; the earlier value stands"));
                } else if (!shipped && !HasSettingsUnder(key)) {
                    ErrorChannel::Report(
                        Str("settings: ", origin, " sets \"", key, "\", which is not a shipped setting; ignored"));
                } else {
                    pending.emplace_back(&*it, std::move(key));
                }
                continue;
            }
            std::optional<Value> value = FromJson(*it);
            if (!value) {
                Report(key, Str("in ", origin, " is not text, a number or a boolean; ignored"));
                continue;
            }
            if (!shipped) {
                // One rule for every layer over the shipped file: known keys
                // only, each keeping its shipped kind.
                if (existing == entries_.end()) {
                    ErrorChannel::Report(
                        Str("settings: ", origin, " sets \"", key, "\", which is not a shipped setting; ignored"));
                    continue;
                }
                const Value& old = existing->second.value;
                // JSON text "3" parses as a whole number, so it is widened to 3.0 when the setting
                // is a real number. The reverse is not done: 3.0 for a whole-number setting is
                // refused below.
                if (old.index() == 2 && value->index() == 1)
                    value = Value{static_cast<double>(std::get<long long>(*value))};
                if (old.index() != value->index()) {
                    Report(key, Str("in ", origin, " should be a ", KindName(old), "; the earlier value stands"));
                    continue;
                }
            }
            entries_[key] = Entry{std::move(*value), source};
        }
    }
    return true;
}

bool Settings::HasSettingsUnder(std::string_view prefix) const {
    std::string start = Str(prefix, ".");
    // Keys sharing a start lie next to each other in the sorted map, so testing the first key not
    // less than "prefix." is enough. The dot keeps "Config" from matching
    // "Config_Android.SERVER_URL".
    auto it = entries_.lower_bound(start);
    return it != entries_.end() && it->first.compare(0, start.size(), start) == 0;
}

// Everything is cleared before parsing, including the memory of reported reads, so problems are
// reported afresh after a reload.
bool Settings::LoadShipped(std::string_view jsonText, std::string_view origin) {
    entries_.clear();
    secrets_.clear();
    reported_.clear();
    return Merge(jsonText, origin, SettingSource::Shipped);
}

bool Settings::LoadUserText(std::string_view jsonText, std::string_view origin) {
    return Merge(jsonText, origin, SettingSource::UserFile);
}

bool Settings::LoadUserFile(const std::filesystem::path& file) {
    std::error_code ec;
    // With an error code this does not throw; a failed check gives false and is handled like a
    // missing file.
    if (!std::filesystem::exists(file, ec)) return true;
    std::optional<std::string> text = ReadFileText(file);
    if (!text) {
        ErrorChannel::Report(Str("settings: cannot read ", file.string(), "; ignored"));
        return false;
    }
    return LoadUserText(*text, file.string());
}

bool Settings::ApplyOverride(std::string_view key, std::string_view text, SettingSource source) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        ErrorChannel::Report(
            Str("settings: ", SourceName(source), " sets \"", key, "\", which is not a shipped setting; ignored"));
        return false;
    }
    // Since no layer changes a kind, this is still the shipped kind. Over a shipped 5, the text
    // "7" is taken and "7.5" is refused.
    std::optional<Value> value = ConvertLike(it->second.value, text);
    if (!value) {
        Report(key, Str("from the ", SourceName(source), " is not a ", KindName(it->second.value),
                        "; the earlier value stands"));
        return false;
    }
    it->second = Entry{std::move(*value), source};
    return true;
}

void Settings::ApplyEnvironment(const std::map<std::string, std::string>& variables) {
    // Names cannot be turned back into keys, so the table is built the other way round, with a
    // list for keys that share a name.
    std::map<std::string, std::vector<std::string>> keysByName;
    for (const auto& [key, entry] : entries_) keysByName[SettingEnvironmentName(key)].push_back(key);
    for (const auto& [name, text] : variables) {
        // Checked here as well because the caller may pass a map that was not filtered by prefix.
        if (name.substr(0, kEnvironmentPrefix.size()) != kEnvironmentPrefix) continue;
        auto found = keysByName.find(name);
        if (found == keysByName.end()) {
            ErrorChannel::Report(Str("settings: ", name, " matches no setting; ignored"));
            continue;
        }
        // Keys sharing the name all get the text, and each converts it to its own kind, so one may
        // accept it while another refuses.
        for (const std::string& key : found->second) ApplyOverride(key, text, SettingSource::Environment);
    }
}

Settings Settings::LoadStandard(const std::vector<std::pair<std::string, std::string>>& commandLine,
                                const EnvLookup& env, const std::map<std::string, std::string>& settingVariables) {
    Settings settings;
    // Without the shipped file no key exists, so the layers applied below have nothing to change
    // and their entries are refused with a report.
    if (std::optional<std::string> shipped = ReadAssetText("settings.json"))
        settings.LoadShipped(*shipped, "assets/settings.json");
    else
        ErrorChannel::Report("settings: assets/settings.json not found; every reader takes its default");
    if (auto file = UserSettingsFile(env)) settings.LoadUserFile(*file);
    settings.ApplyEnvironment(settingVariables);
    // Pairs are applied in order, so the last one for a key wins: a=1 followed by a=2 leaves 2.
    for (const auto& [key, text] : commandLine) settings.ApplyOverride(key, text, SettingSource::CommandLine);
    return settings;
}

Settings Settings::LoadStandard(const std::vector<std::pair<std::string, std::string>>& commandLine) {
    return LoadStandard(commandLine, ProcessEnvironment(), ProcessEnvironmentWithPrefix(kEnvironmentPrefix));
}

bool Settings::Has(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

bool Settings::IsSecret(std::string_view key) const {
    return secrets_.find(key) != secrets_.end();
}

std::optional<SettingSource> Settings::SourceOf(std::string_view key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second.source;
}

void Settings::ReportOnce(std::string_view key, std::string_view problem) const {
    // The line break joins key and problem into one entry, and insert reports true only the first
    // time. Two different problems with one key are thus each reported once, and a read repeated
    // every frame does not flood the log.
    if (reported_.insert(Str(key, "\n", problem)).second) Report(key, problem);
}

// The secret test comes first, so a secret key is refused even when it has no value. The returned
// pointer leads into entries_ and must not be kept across a reload.
const Settings::Value* Settings::Lookup(std::string_view key) const {
    if (IsSecret(key)) {
        ReportOnce(key, "is a secret; read it with GetSecret");
        return nullptr;
    }
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        ReportOnce(key, "is not set; using the default");
        return nullptr;
    }
    return &it->second.value;
}

// Numbers and booleans are not turned into text: a stored 5 read here gives the fallback.
std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
    const Value* v = Lookup(key);
    if (!v) return std::string(fallback);
    if (const auto* s = std::get_if<std::string>(v)) return *s;
    ReportOnce(key, "should be text; using the default");
    return std::string(fallback);
}

int Settings::GetInt(std::string_view key, int fallback) const {
    const Value* v = Lookup(key);
    if (!v) return fallback;
    std::optional<long long> whole;
    if (const auto* i = std::get_if<long long>(v)) whole = *i;
    // Text "42" is accepted, but "42.0" is not, nor is a stored real number.
    if (const auto* s = std::get_if<std::string>(v)) whole = ParseInteger(*s);
    if (!whole) {
        ReportOnce(key, "should be a whole number; using the default");
        return fallback;
    }
    // The check is made while the value is still a long long: 3000000000 gives the fallback
    // instead of a wrapped int.
    if (*whole < INT_MIN || *whole > INT_MAX) {
        ReportOnce(key, "is out of range for a whole number; using the default");
        return fallback;
    }
    return static_cast<int>(*whole);
}

double Settings::GetDouble(std::string_view key, double fallback) const {
    const Value* v = Lookup(key);
    if (!v) return fallback;
    if (const auto* d = std::get_if<double>(v)) return *d;
    // Whole numbers beyond 2^53 may be rounded to the nearest double.
    if (const auto* i = std::get_if<long long>(v)) return static_cast<double>(*i);
    if (const auto* s = std::get_if<std::string>(v)) {
        if (auto d = ParseReal(*s)) return *d;
    }
    ReportOnce(key, "should be a number; using the default");
    return fallback;
}

float Settings::GetFloat(std::string_view key, float fallback) const {
    double d = GetDouble(key, static_cast<double>(fallback));
    // Converting a double outside the float range is undefined, so 1e39 is stopped here, before
    // the cast.
    if (std::fabs(d) > static_cast<double>(FLT_MAX)) {
        ReportOnce(key, "is too large for a real number; using the default");
        return fallback;
    }
    return static_cast<float>(d);
}

bool Settings::GetBool(std::string_view key, bool fallback) const {
    const Value* v = Lookup(key);
    if (!v) return fallback;
    // A stored whole number 1 is not taken as true, though the text "1" is.
    if (const auto* b = std::get_if<bool>(v)) return *b;
    if (const auto* s = std::get_if<std::string>(v)) {
        if (auto b = ParseBool(*s)) return *b;
    }
    ReportOnce(key, "should be a boolean; using the default");
    return fallback;
}

// The refusals all return an empty Secret, so a caller tests Empty() to learn whether it got a
// value.
Secret Settings::GetSecret(std::string_view key) const {
    if (!IsSecret(key)) {
        ReportOnce(key, "is not listed as a secret; refused");
        return {};
    }
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        ReportOnce(key, "is not set");
        return {};
    }
    if (const auto* s = std::get_if<std::string>(&it->second.value)) return Secret(*s);
    ReportOnce(key, "should be text");
    return {};
}

std::vector<std::string> Settings::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& [key, entry] : entries_) keys.push_back(key);
    return keys;
}

std::string Settings::Describe() const {
    std::string out;
    for (const auto& [key, entry] : entries_) {
        out += key;
        out += " = ";
        // The mask is made from a fresh, empty Secret, so the stored value does not enter the
        // output.
        out += IsSecret(key) ? Str(Secret()) : Format(entry.value);
        out += " (";
        out += SourceName(entry.source);
        out += ")\n";
    }
    return out;
}

Settings& AppSettings() {
    // Built on first use and empty until it is assigned; until then reads give their defaults.
    static Settings settings;
    return settings;
}

}  // namespace core
