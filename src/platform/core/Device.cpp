// Device facts and the URL opener that never goes through a shell.
#include "platform/core/Device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/core/AssetPaths.h"
#include "platform/core/Log.h"

// Answers questions about the machine the program runs on and opens web and mail addresses in the
// desktop's handler. The language is worked out once from locale variables when a Device is built,
// while the data folder is resolved again on each request from an override or the environment.
// Opening a URL passes through a syntax check, then the headless switch, then a spawner that
// starts xdg-open with the address as a single argument; the attempt is recorded whatever its
// outcome. This variable is the process environment, which the spawned program inherits.
extern char** environ;

namespace core {
namespace {

struct LanguageCode {
    std::string_view code;  ///< ISO 639-1
    SystemLanguage language;
};

// Codes are lower case, as the lookup lowers its input first. Several codes may share a language:
// "iw" and "in" are the old codes for Hebrew and Indonesian, and "nb", "nn" and "no" all give
// Norwegian. Chinese is absent because it is decided by region before this table is searched.
constexpr LanguageCode kLanguages[] = {
    {"ar", SystemLanguage::Arabic},     {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},      {"en", SystemLanguage::English},    {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},     {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},     {"iw", SystemLanguage::Hebrew},     {"hu", SystemLanguage::Hungarian},
    {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},     {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},  {"no", SystemLanguage::Norwegian},  {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},   {"ru", SystemLanguage::Russian},
    {"es", SystemLanguage::Spanish},    {"sv", SystemLanguage::Swedish},    {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},  {"vi", SystemLanguage::Vietnamese},
};

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values other than EOF, so the character goes through
    // unsigned char first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool AllLetters(std::string_view text) {
    for (char c : text)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    // An empty text counts as not all letters, which lets the caller reject a missing language
    // code with the same test.
    return !text.empty();
}

// A URL made safe to print on one line.
std::string Printable(std::string_view url) {
    std::string out;
    // Limits the output to 200 bytes plus the dots, so a long address cannot flood the log.
    // Control bytes become '?', which keeps line breaks and terminal escapes out of it.
    for (char c : url.substr(0, 200)) {
        auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
    if (url.size() > 200) out += "...";
    return out;
}

}  // namespace

std::string_view LanguageName(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Unknown:
            return "Unknown";
        case SystemLanguage::Arabic:
            return "Arabic";
        case SystemLanguage::Chinese:
            return "Chinese";
        case SystemLanguage::ChineseSimplified:
            return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional:
            return "ChineseTraditional";
        case SystemLanguage::Czech:
            return "Czech";
        case SystemLanguage::Danish:
            return "Danish";
        case SystemLanguage::Dutch:
            return "Dutch";
        case SystemLanguage::English:
            return "English";
        case SystemLanguage::Finnish:
            return "Finnish";
        case SystemLanguage::French:
            return "French";
        case SystemLanguage::German:
            return "German";
        case SystemLanguage::Greek:
            return "Greek";
        case SystemLanguage::Hebrew:
            return "Hebrew";
        case SystemLanguage::Hungarian:
            return "Hungarian";
        case SystemLanguage::Indonesian:
            return "Indonesian";
        case SystemLanguage::Italian:
            return "Italian";
        case SystemLanguage::Japanese:
            return "Japanese";
        case SystemLanguage::Korean:
            return "Korean";
        case SystemLanguage::Norwegian:
            return "Norwegian";
        case SystemLanguage::Polish:
            return "Polish";
        case SystemLanguage::Portuguese:
            return "Portuguese";
        case SystemLanguage::Romanian:
            return "Romanian";
        case SystemLanguage::Russian:
            return "Russian";
        case SystemLanguage::Spanish:
            return "Spanish";
        case SystemLanguage::Swedish:
            return "Swedish";
        case SystemLanguage::Thai:
            return "Thai";
        case SystemLanguage::Turkish:
            return "Turkish";
        case SystemLanguage::Ukrainian:
            return "Ukrainian";
        case SystemLanguage::Vietnamese:
            return "Vietnamese";
    }
    // Reached just for a value outside the enumerators; the switch has no default, so compilers
    // can warn about a newly added language.
    return "Unknown";
}

// Splits a POSIX locale name into a language and a tag with a hyphen. "pt_BR.UTF-8" loses its
// codeset, splits into "pt" and "BR", and gives Portuguese with the tag "pt-BR". A well-formed
// code that is not in the table gives Unknown but keeps its tag.
LanguageInfo LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    // Compared after the codeset is cut off, so "C.UTF-8" matches as well. These names hold no
    // language code and would otherwise fail or find no match below.
    if (name == "C" || name == "POSIX") return {SystemLanguage::English, "en"};
    size_t sep = name.find_first_of("_-");
    std::string code = Lower(name.substr(0, sep));
    std::string region = sep == std::string_view::npos ? "" : Upper(name.substr(sep + 1));
    if (!AllLetters(code) || code.size() < 2 || code.size() > 3) return {};
    // A region with digits or other signs is dropped rather than failing the whole name, so
    // "es_419" still gives Spanish, with the tag "es".
    if (!region.empty() && !AllLetters(region)) region.clear();
    std::string tag = region.empty() ? code : code + "-" + region;

    if (code == "zh") {
        // Both territories and script names can select the writing system, so "zh_TW" and
        // "zh-Hant" are both Traditional. Without a recognised region the result stays plain
        // Chinese.
        if (region == "TW" || region == "HK" || region == "MO" || region == "HANT")
            return {SystemLanguage::ChineseTraditional, tag};
        if (region == "CN" || region == "SG" || region == "HANS") return {SystemLanguage::ChineseSimplified, tag};
        return {SystemLanguage::Chinese, tag};
    }
    for (const LanguageCode& entry : kLanguages)
        if (entry.code == code) return {entry.language, tag};
    return {SystemLanguage::Unknown, tag};
}

// LANGUAGE is a colon-separated preference list and is tried first. Unsupported entries are
// skipped, so "xx:de:en" gives German. If none is recognised, the ordinary locale variables
// decide.
LanguageInfo DetectSystemLanguage(const EnvLookup& env) {
    if (auto list = env("LANGUAGE"); list && !list->empty()) {
        std::string_view rest = *list;
        while (!rest.empty()) {
            size_t colon = rest.find(':');
            std::string_view entry = rest.substr(0, colon);
            if (!entry.empty()) {
                LanguageInfo info = LanguageFromLocale(entry);
                if (info.language != SystemLanguage::Unknown) return info;
            }
            // Without a further colon this was the last entry. Leaving here also matters because
            // npos + 1 wraps to 0, which would remove nothing and repeat the entry forever.
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The first non-empty variable settles the answer even if its language is not recognised;
        // LANG is not consulted when LC_ALL is set.
        if (auto value = env(name); value && !value->empty()) return LanguageFromLocale(*value);
    }
    return {};
}

// Accepts only http, https and mailto, with the scheme in any letter case. This checks the shape
// of the address, not whether it is a complete valid URL. Control characters are refused anywhere,
// and the length may be at most 8192 bytes.
bool IsOpenableUrl(std::string_view url) {
    if (url.empty() || url.size() > 8192) return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return false;
    }
    size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme = Lower(url.substr(0, colon));
    std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        // An authority must follow: "https://host...".
        return rest.size() > 2 && rest.substr(0, 2) == "//" && rest[2] != '/';
    }
    if (scheme == "mailto") return !rest.empty();
    return false;
}

// Starts a program without waiting for it. A started result means that the spawn call succeeded;
// the program's later exit status is discarded. On failure the second member holds an errno-style
// code.
SpawnResult SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return {false, EINVAL};
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow the strings in argv, which must stay alive until the spawn call returns.
    // The cast is needed because posix_spawnp takes char* const[] although it does not modify the
    // text.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // The argument array has no length of its own; the null pointer marks its end.
    args.push_back(nullptr);
    pid_t pid = 0;
    // Looks up args[0] through PATH and returns the error number directly, so rc is used rather
    // than errno.
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) return {false, rc};
    // Reap the opener so it never lingers as a zombie; it may take a while.
    try {
        // pid is captured by value because this function returns while the thread may still be
        // waiting. A signal can interrupt waitpid with EINTR, in which case the wait is repeated.
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the opener still runs; it stays a zombie until exit.
    }
    return {true, 0};
}

// language_ is computed from the member env_, as the parameter has been moved from. Members are
// initialised in declaration order, so env_ must be declared before language_.
Device::Device(EnvLookup env) : env_(std::move(env)), language_(DetectSystemLanguage(env_)) {}

bool Device::SetLogicalScreen(ScreenSize size) {
    // Accepts 1 to 16384 on each side, the same range as the size flags. A refused size is
    // reported and leaves the current screen unchanged.
    if (size.width < 1 || size.height < 1 || size.width > 16384 || size.height > 16384) {
        ErrorChannel::Report(Str("refused logical screen ", size.width, "x", size.height));
        return false;
    }
    screen_ = size;
    return true;
}

// Picks the first usable source: the override, XDG_DATA_HOME, HOME, then a folder relative to the
// working directory. It only builds the path and creates nothing. XDG_DATA_HOME counts only when
// absolute, so "/data" gives "/data/tank-arena" while "data" is passed over.
std::filesystem::path Device::PersistentDataPath() const {
    if (dataDir_) return *dataDir_;
    if (auto xdg = env_("XDG_DATA_HOME"); xdg && !xdg->empty() && xdg->front() == '/')
        return std::filesystem::path(*xdg) / "tank-arena";
    if (auto home = env_("HOME"); home && !home->empty())
        return std::filesystem::path(*home) / ".local" / "share" / "tank-arena";
    return std::filesystem::path("tank-arena-data");
}

void Device::SetDataDirOverride(std::optional<std::filesystem::path> dir) {
    if (dir && !dir->empty()) {
        std::error_code ec;
        // Made absolute now, so a later change of working directory does not move the data folder.
        // If that fails, the path is kept as given. An empty path or nullopt removes the override.
        std::filesystem::path absolute = std::filesystem::absolute(*dir, ec);
        dataDir_ = ec ? *dir : absolute;
    } else {
        dataDir_.reset();
    }
}

bool Device::EnsurePersistentDataPath() const {
    std::filesystem::path dir = PersistentDataPath();
    std::error_code ec;
    // The return value is ignored because it is also false when the folder already exists; ec
    // carries the real failures.
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        ErrorChannel::Report(Str("cannot create the data folder ", dir.string(), ": ", ec.message()));
        return false;
    }
    return true;
}

std::filesystem::path Device::StreamingAssetsPath() const {
    const auto& roots = AssetRoots();
    for (const auto& root : roots) {
        std::error_code ec;
        // The overload with an error code makes an unreadable or missing root count as "no"
        // instead of throwing, so the search goes on. Earlier roots win.
        if (std::filesystem::is_directory(root / "StreamingAssets", ec)) return root / "StreamingAssets";
    }
    // With no match the path under the first root is returned although the folder was not found
    // there, so callers must still expect it to be missing.
    return roots.empty() ? std::filesystem::path("StreamingAssets") : roots.front() / "StreamingAssets";
}

UrlOutcome Device::OpenUrl(std::string_view url) {
    UrlOutcome outcome = UrlOutcome::Opened;
    // Checked before the headless test, so a malformed address is Refused in headless runs too.
    if (!IsOpenableUrl(url)) {
        outcome = UrlOutcome::Refused;
        ErrorChannel::Report(Str("refused to open \"", Printable(url), "\": only http, https and mailto addresses"));
    } else if (headless_) {
        outcome = UrlOutcome::Headless;
        ErrorChannel::Report(Str("not opening \"", Printable(url), "\": running headless"));
    } else {
        // The address is one element of the argument list, so spaces, quotes or '&' in it are
        // never interpreted by a shell.
        SpawnResult r = spawner_({"xdg-open", std::string(url)});
        if (!r.started) {
            outcome = r.error == ENOENT ? UrlOutcome::NoOpener : UrlOutcome::Failed;
            ErrorChannel::Report(Str("could not open \"", Printable(url),
                                     "\": ", r.error == ENOENT ? "xdg-open is not installed" : std::strerror(r.error)));
        }
    }
    // Stores the full original text, not the shortened printable form, for refused and headless
    // calls as well. The list grows by one entry per call.
    urls_.push_back({std::string(url), outcome});
    return outcome;
}

Device& CurrentDevice() {
    static Device device;
    return device;
}

}  // namespace core
