// Flag parsing: syntax and checks first, then apply, so a bad line changes nothing.
#include "platform/core/CommandLine.h"

#include <charconv>
#include <ostream>
#include <stdexcept>

#include "platform/core/Log.h"

namespace core {
namespace {

// Turns command-line arguments into typed flag values and hands them to per-flag callbacks, using
// a registry of flag descriptions filled beforehand. Parsing works in two passes: the first looks
// up each name, converts its text by kind and runs the flag's own check, collecting the results;
// the second calls the callbacks in the order given. An error or a help request ends the work
// between the passes, so no slot is written in either case. Registration must therefore come
// before parsing, and the slots captured by the callbacks must still exist when the second pass
// runs.
bool ValidName(std::string_view name) {
    if (name.size() < 3 || name.substr(0, 2) != "--") return false;
    for (size_t i = 2; i < name.size(); ++i) {
        char c = name[i];
        // A hyphen is refused at index 2, so "---x" fails while "--data-dir" passes. '=' is never
        // legal in a name, which lets Parse cut an argument at its first '='.
        bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || (c == '-' && i > 2);
        if (!ok) return false;
    }
    return true;
}

// Placeholder that Add shows in the usage when a spec brings no value name of its own. An empty
// result means that the flag takes no value.
std::string DefaultValueName(FlagKind kind) {
    switch (kind) {
        case FlagKind::None:
            return "";
        case FlagKind::Int:
            return "N";
        case FlagKind::String:
            return "TEXT";
        case FlagKind::Size:
            return "WxH";
        case FlagKind::FrameFile:
            return "FRAME:FILE";
    }
    return "";
}

// Quotes a user-given text for an error line, keeping it on one line.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Without the cast, a platform with signed char would see UTF-8 bytes as negative, hence
        // below 0x20, and turn them into '?'.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f)
            out += '?';
        else
            out += c;
    }
    out += '"';
    return out;
}

// Converts the whole text to a signed 64-bit number or returns nullopt. outOfRange tells the two
// failures apart: it is true for well-formed digits that do not fit, false for text that is not a
// number, so the caller can word its error accordingly.
std::optional<std::int64_t> ParseWhole(std::string_view text, bool& outOfRange) {
    outOfRange = false;
    if (text.empty()) return std::nullopt;
    std::string_view digits = text;
    // from_chars accepts a leading '-' but not '+', so the plus is stripped by hand. The second
    // sign test is needed because "+-5" would otherwise be read as -5 once the plus is gone.
    if (digits.front() == '+') {
        digits.remove_prefix(1);
        if (digits.empty() || digits.front() == '-' || digits.front() == '+') return std::nullopt;
    }
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec == std::errc::result_out_of_range) {
        outOfRange = true;
        return std::nullopt;
    }
    // from_chars stops at the first character it cannot use and still reports success, so "90x"
    // gives 90 with end pointing at the 'x'. Comparing end with the end of the text rejects such
    // leftovers.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// Parses the value text of one occurrence; returns an error line on failure.
std::optional<std::string> ParseValue(const FlagSpec& spec, std::string_view text, FlagValue& out) {
    switch (spec.kind) {
        case FlagKind::None:
            out = std::monostate{};
            return std::nullopt;
        case FlagKind::String:
            out = std::string(text);
            return std::nullopt;
        case FlagKind::Int: {
            bool outOfRange = false;
            auto value = ParseWhole(text, outOfRange);
            if (!value && !outOfRange) return Str(spec.name, ": ", Quoted(text), " is not a whole number");
            // An empty value at this point means 64-bit overflow, which is reported like a value
            // outside the flag's own inclusive limits. For --scene with limits 0 and 6, the text
            // "7" gives "is out of range (0 to 6)".
            if (!value || *value < spec.minInt || *value > spec.maxInt) {
                // A limit left at the end of the 64-bit range counts as no limit, so the message
                // names just the other one. --frames has a minimum of 0 and no real maximum, so
                // "-1" is answered with "at least 0".
                if (spec.minInt == std::numeric_limits<std::int64_t>::min())
                    return Str(spec.name, ": ", Quoted(text), " is out of range (at most ", spec.maxInt, ")");
                if (spec.maxInt == std::numeric_limits<std::int64_t>::max())
                    return Str(spec.name, ": ", Quoted(text), " is out of range (at least ", spec.minInt, ")");
                return Str(spec.name, ": ", Quoted(text), " is out of range (", spec.minInt, " to ", spec.maxInt, ")");
            }
            out = *value;
            return std::nullopt;
        }
        case FlagKind::Size: {
            // Splits at the first x of either case: "1280x720" gives "1280" and "720". A second x
            // stays in the height part, so "1x2x3" fails there on the leftover "x3".
            size_t x = text.find_first_of("xX");
            std::string bad = Str(spec.name, ": ", Quoted(text), " is not WIDTHxHEIGHT with positive whole numbers");
            if (x == std::string_view::npos) return bad;
            std::string_view w = text.substr(0, x);
            std::string_view h = text.substr(x + 1);
            int width = 0;
            int height = 0;
            auto okNumber = [](std::string_view s, int& v) {
                // Requiring a leading digit excludes signs and spaces, and also covers the empty
                // text before front() is called.
                if (s.empty() || s.front() < '0' || s.front() > '9') return false;
                auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
                return ec == std::errc() && end == s.data() + s.size();
            };
            if (!okNumber(w, width) || !okNumber(h, height) || width <= 0 || height <= 0) return bad;
            // Both sides may be exactly 16384. A number too big for int never gets here, because
            // from_chars fails on it and the text is reported as malformed instead.
            if (width > 16384 || height > 16384)
                return Str(spec.name, ": ", Quoted(text), " is larger than 16384x16384");
            out = FlagSize{width, height};
            return std::nullopt;
        }
        case FlagKind::FrameFile: {
            size_t colon = text.find(':');
            std::string bad =
                Str(spec.name, ": ", Quoted(text), " is not FRAME:FILE (a frame number from 0 and a file)");
            // The first colon separates the parts, so a file name may contain more of them:
            // "30:a:b.png" means frame 30 and file "a:b.png". A colon at the very end leaves no
            // file and is refused.
            if (colon == std::string_view::npos || colon + 1 >= text.size()) return bad;
            std::string_view frameText = text.substr(0, colon);
            // ParseWhole would accept a sign, so the leading digit is demanded here. That also
            // keeps the frame from being negative without a separate range test.
            if (frameText.empty() || frameText.front() < '0' || frameText.front() > '9') return bad;
            bool outOfRange = false;
            auto frame = ParseWhole(frameText, outOfRange);
            if (!frame) return bad;
            out = FlagFrameFile{*frame, std::string(text.substr(colon + 1))};
            return std::nullopt;
        }
    }
    // Reached just for a kind value outside the enumerators, as each case above returns.
    return std::string("unsupported flag kind");
}

}  // namespace

bool ParseResult::Has(std::string_view name) const {
    return Last(name) != nullptr;
}

// Searches backwards so that the latest of several occurrences is found. The pointer refers into
// given, so it is valid only while this result lives and its list is unchanged; nullptr means the
// flag was not given.
const FlagValue* ParseResult::Last(std::string_view name) const {
    for (auto it = given.rbegin(); it != given.rend(); ++it)
        if (it->first == name) return &it->second;
    return nullptr;
}

FlagRegistry::FlagRegistry() {
    // Registered like any other flag, so it appears first in the usage and a second "--help" is
    // refused as a duplicate. It has no apply callback; Parse looks for it by name.
    Add({.name = "--help", .kind = FlagKind::None, .help = "print this list of flags and exit"});
}

// The one place where flags enter the registry; the typed helpers build a spec and end here. Both
// checks come before the push_back, so a throw leaves the list as it was.
void FlagRegistry::Add(FlagSpec spec) {
    if (!ValidName(spec.name)) throw std::logic_error(Str("bad flag name ", Quoted(spec.name)));
    if (Find(spec.name)) throw std::logic_error(Str("flag ", spec.name, " registered twice"));
    if (spec.valueName.empty()) spec.valueName = DefaultValueName(spec.kind);
    // Usage prints a value placeholder whenever valueName is non-empty, so a switch must not keep
    // one even if its spec supplied it.
    if (spec.kind == FlagKind::None) spec.valueName.clear();
    flags_.push_back(std::move(spec));
}

void FlagRegistry::AddSwitch(std::string name, std::string help, bool* slot) {
    FlagSpec spec{.name = std::move(name), .kind = FlagKind::None, .help = std::move(help)};
    // The slot is captured as a raw pointer and written on a later Parse, so it must outlive that
    // call. Without a slot the flag is still parsed and can be queried through the result. A
    // switch can only set its bool to true; the caller provides the initial false.
    if (slot) spec.apply = [slot](const FlagValue&) { *slot = true; };
    Add(std::move(spec));
}

void FlagRegistry::AddInt(std::string name, std::string valueName, std::string help, std::int64_t minValue,
                          std::int64_t maxValue, std::optional<std::int64_t>* slot) {
    FlagSpec spec{.name = std::move(name),
                  .kind = FlagKind::Int,
                  .valueName = std::move(valueName),
                  .help = std::move(help),
                  .minInt = minValue,
                  .maxInt = maxValue};
    // Each occurrence overwrites the slot, so with "--seed 1 --seed 2" it ends up holding 2. An
    // absent flag leaves the optional untouched.
    if (slot) spec.apply = [slot](const FlagValue& v) { *slot = std::get<std::int64_t>(v); };
    Add(std::move(spec));
}

void FlagRegistry::AddString(std::string name, std::string valueName, std::string help,
                             std::optional<std::string>* slot) {
    FlagSpec spec{
        .name = std::move(name), .kind = FlagKind::String, .valueName = std::move(valueName), .help = std::move(help)};
    if (slot) spec.apply = [slot](const FlagValue& v) { *slot = std::get<std::string>(v); };
    Add(std::move(spec));
}

void FlagRegistry::AddSize(std::string name, std::string help, std::optional<FlagSize>* slot) {
    FlagSpec spec{.name = std::move(name), .kind = FlagKind::Size, .valueName = "WxH", .help = std::move(help)};
    if (slot) spec.apply = [slot](const FlagValue& v) { *slot = std::get<FlagSize>(v); };
    Add(std::move(spec));
}

void FlagRegistry::AddFrameFile(std::string name, std::string help, std::vector<FlagFrameFile>* slot,
                                std::string valueName) {
    FlagSpec spec{.name = std::move(name),
                  .kind = FlagKind::FrameFile,
                  .valueName = std::move(valueName),
                  .help = std::move(help)};
    // Appends rather than overwrites, so repeated flags accumulate in command-line order, after
    // anything the vector already held.
    if (slot) spec.apply = [slot](const FlagValue& v) { slot->push_back(std::get<FlagFrameFile>(v)); };
    Add(std::move(spec));
}

bool FlagRegistry::Has(std::string_view name) const {
    return Find(name) != nullptr;
}

// The returned pointer refers into flags_, and a later Add may reallocate that vector and leave it
// dangling.
const FlagSpec* FlagRegistry::Find(std::string_view name) const {
    for (const FlagSpec& spec : flags_)
        if (spec.name == name) return &spec;
    return nullptr;
}

ParseResult FlagRegistry::Parse(const std::vector<std::string>& args) const {
    ParseResult result;
    // Turns the result into an error and returns a copy of it. The list is cleared so that flags
    // accepted before the bad one do not show up in a failed result.
    auto fail = [&result](std::string line) {
        result.outcome = ParseResult::Outcome::Error;
        result.error = std::move(line);
        result.given.clear();
        return result;
    };
    // Runs parallel to result.given: entry i here describes value i there. An apply callback must
    // not add flags to this registry, since that could move the specs these pointers refer to.
    std::vector<const FlagSpec*> specs;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (arg.size() < 3 || arg.substr(0, 2) != "--") return fail(Str("unexpected argument ", Quoted(arg)));
        // Only the first '=' separates name and value, so "--set=a=b" gives the name "--set" and
        // the text "a=b". With no '=', eq is npos and substr takes the whole argument.
        size_t eq = arg.find('=');
        std::string_view name = arg.substr(0, eq);
        const FlagSpec* spec = Find(name);
        if (!spec) return fail(Str("unknown flag ", Quoted(name)));
        std::string_view text;
        if (spec->kind == FlagKind::None) {
            if (eq != std::string_view::npos) return fail(Str(spec->name, " takes no value"));
        } else if (eq != std::string_view::npos) {
            text = arg.substr(eq + 1);
        } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
            // Advancing i consumes the value, so the loop does not look at it again as a flag.
            text = args[++i];
        } else {
            return fail(Str(spec->name, " needs a value ", spec->valueName));
        }
        FlagValue value;
        if (auto error = ParseValue(*spec, text, value)) return fail(*error);
        // Runs after the conversion, so a check can count on the variant holding the type of its
        // flag's kind.
        if (spec->check) {
            if (auto error = spec->check(value)) return fail(*error);
        }
        result.given.emplace_back(spec->name, std::move(value));
        specs.push_back(spec);
    }
    // Tested after the whole line has parsed, so a bad argument beats --help wherever it stands.
    // The early return skips the apply loop, and a help request changes no slot.
    if (result.Has("--help")) {
        result.outcome = ParseResult::Outcome::Help;
        result.usage = Usage("tank-arena");
        return result;
    }
    for (size_t i = 0; i < specs.size(); ++i)
        if (specs[i]->apply) specs[i]->apply(result.given[i].second);
    return result;
}

ParseResult FlagRegistry::Parse(int argc, const char* const* argv) const {
    std::vector<std::string> args;
    // Starts at 1 to leave out the program name. A null entry becomes an empty string, as building
    // a std::string from null is undefined.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return Parse(args);
}

// Makes two passes because the help column depends on the longest head. If that is "--frames N"
// with 10 characters, "--help" with 6 gets 10 - 6 + 2 = 6 spaces, and both help texts start in the
// same column.
std::string FlagRegistry::Usage(std::string_view program) const {
    std::string out = Str("usage: ", program, " [flags]\n\nflags:\n");
    size_t width = 0;
    std::vector<std::string> heads;
    for (const FlagSpec& spec : flags_) {
        std::string head = spec.valueName.empty() ? spec.name : Str(spec.name, " ", spec.valueName);
        width = std::max(width, head.size());
        heads.push_back(std::move(head));
    }
    for (size_t i = 0; i < flags_.size(); ++i) {
        out += "  ";
        out += heads[i];
        out.append(width - heads[i].size() + 2, ' ');
        out += flags_[i].help;
        out += '\n';
    }
    out += "\nA value may follow its flag as the next argument or after \"=\" (--frames=90).\n";
    return out;
}

FlagRegistry& CommandLineFlags() {
    // Built on the first call, so code running during static initialisation elsewhere can register
    // flags regardless of the order in which source files are initialised. Construction is
    // thread-safe by the language rules, but Add takes no lock.
    static FlagRegistry registry;
    return registry;
}

std::optional<int> HandleCommandLine(const FlagRegistry& registry, int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err) {
    ParseResult result = registry.Parse(argc, argv);
    if (result.outcome == ParseResult::Outcome::Help) {
        out << result.usage;
        out.flush();
    } else if (result.outcome == ParseResult::Outcome::Error) {
        err << "tank-arena: " << result.error << " (see --help)\n";
        err.flush();
    }
    // Status 0 follows the usage and 2 follows an error. A normal run gives nullopt rather than 0,
    // so the caller must test whether a value is present, not what it is.
    if (result.ShouldExit()) return result.ExitStatus();
    return std::nullopt;
}

void RegisterCoreFlags(FlagRegistry& registry, CoreFlags& flags) {
    registry.AddSwitch("--headless", "run without a window, in simulated time", &flags.headless);
    // The minimum of 0 makes "--frames 0" valid. It stores 0, which differs from the empty
    // optional of a flag that was not given.
    registry.AddInt("--frames", "N", "stop after N frames", 0, std::numeric_limits<std::int64_t>::max(), &flags.frames);
    registry.AddInt("--seed", "S", "seed of the simulation and cosmetic random streams",
                    std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), &flags.seed);
    registry.AddInt("--scene", "K", "after start-up, load scene K (0 to 6)", 0, 6, &flags.scene);
    FlagSpec dataDir{.name = "--data-dir",
                     .kind = FlagKind::String,
                     .valueName = "DIR",
                     .help = "keep saved data in DIR instead of the user's data folder"};
    // An empty folder would put the save file in whatever folder the game was started from.
    dataDir.check = [](const FlagValue& v) -> std::optional<std::string> {
        // String values may be empty as far as ParseValue is concerned: "--data-dir=" arrives here
        // as "".
        if (std::get<std::string>(v).empty()) return std::string("--data-dir: DIR must not be empty");
        return std::nullopt;
    };
    dataDir.apply = [&flags](const FlagValue& v) { flags.dataDir = std::get<std::string>(v); };
    registry.Add(std::move(dataDir));
    registry.AddSwitch("--realtime", "headless: pace frames in real time", &flags.realtime);
    registry.AddSize("--screen", "logical screen size (default 1280x720)", &flags.screen);
    FlagSpec set{.name = "--set",
                 .kind = FlagKind::String,
                 .valueName = "KEY=VALUE",
                 .help = "override one setting (repeatable)"};
    // The value may be a secret, so the error line never repeats it.
    set.check = [](const FlagValue& v) -> std::optional<std::string> {
        const auto& text = std::get<std::string>(v);
        size_t eq = text.find('=');
        // An '=' at index 0 means an empty key. An empty value is allowed, so "volume=" passes.
        if (eq == std::string::npos || eq == 0) return std::string("--set: expected KEY=VALUE with a key before \"=\"");
        return std::nullopt;
    };
    set.apply = [&flags](const FlagValue& v) {
        const auto& text = std::get<std::string>(v);
        // The check has already guaranteed an '=', so eq is never npos here and eq + 1 stays
        // within the text. Later '=' signs belong to the value: "a=b=c" is stored as "a" and
        // "b=c". Repeated keys are all kept, in order.
        size_t eq = text.find('=');
        flags.settings.emplace_back(text.substr(0, eq), text.substr(eq + 1));
    };
    registry.Add(std::move(set));
}

}  // namespace core
