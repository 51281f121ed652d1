// The command-line flag registry that modules add to, and core's own flags.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace core {

enum class FlagKind {
    None,       ///< a switch: --headless
    Int,        ///< a whole number: --frames 90
    String,     ///< any text: --data-dir DIR
    Size,       ///< WIDTHxHEIGHT, both positive: --screen 2340x1080
    FrameFile,  ///< FRAME:FILE, frame >= 0, file not empty: --screenshot 30:a.png
};

struct FlagSize {
    int width = 0;
    int height = 0;
    bool operator==(const FlagSize&) const = default;
};

struct FlagFrameFile {
    std::int64_t frame = 0;
    std::string file;
    bool operator==(const FlagFrameFile&) const = default;
};

// monostate for switches.
using FlagValue = std::variant<std::monostate, std::int64_t, std::string, FlagSize, FlagFrameFile>;

struct FlagSpec {
    std::string name = {};  ///< with the leading "--"
    FlagKind kind = FlagKind::None;
    std::string valueName = {};  ///< shown in the usage (N, DIR, WxH); a default is picked from the kind
    std::string help = {};
    std::int64_t minInt = std::numeric_limits<std::int64_t>::min();  ///< Int only, inclusive
    std::int64_t maxInt = std::numeric_limits<std::int64_t>::max();  ///< Int only, inclusive
    // Optional extra validation while parsing: a returned text rejects the
    // value and becomes the error line.
    std::function<std::optional<std::string>(const FlagValue&)> check = {};
    // Runs once per occurrence, in command-line order, only once the whole line
    // has parsed and passed every check.
    std::function<void(const FlagValue&)> apply = {};
};

struct ParseResult {
    enum class Outcome { Run, Help, Error };

    Outcome outcome = Outcome::Run;
    std::string error;                                     ///< one line, Error only
    std::string usage;                                     ///< the generated usage, Help only
    std::vector<std::pair<std::string, FlagValue>> given;  ///< every flag given, in order

    [[nodiscard]] bool ShouldExit() const { return outcome != Outcome::Run; }
    [[nodiscard]] int ExitStatus() const { return outcome == Outcome::Error ? 2 : 0; }
    [[nodiscard]] bool Has(std::string_view name) const;
    [[nodiscard]] const FlagValue* Last(std::string_view name) const;
};

class FlagRegistry {
public:
    FlagRegistry();  ///< starts with --help

    // Registering a name twice, or a name not of the form --lower-case-words,
    // is a programming error and throws std::logic_error.
    void Add(FlagSpec spec);
    void AddSwitch(std::string name, std::string help, bool* slot = nullptr);
    void AddInt(std::string name, std::string valueName, std::string help, std::int64_t minValue, std::int64_t maxValue,
                std::optional<std::int64_t>* slot = nullptr);
    void AddString(std::string name, std::string valueName, std::string help,
                   std::optional<std::string>* slot = nullptr);
    void AddSize(std::string name, std::string help, std::optional<FlagSize>* slot = nullptr);
    void AddFrameFile(std::string name, std::string help, std::vector<FlagFrameFile>* slot = nullptr,
                      std::string valueName = "FRAME:FILE");

    [[nodiscard]] bool Has(std::string_view name) const;
    [[nodiscard]] const std::vector<FlagSpec>& Flags() const { return flags_; }

    // args excludes the program name. Both "--frames 90" and "--frames=90" are
    // accepted; a separate value may not start with "--". Nothing is written to
    // a slot or handed to apply unless the whole line parses.
    [[nodiscard]] ParseResult Parse(const std::vector<std::string>& args) const;
    [[nodiscard]] ParseResult Parse(int argc, const char* const* argv) const;

    [[nodiscard]] std::string Usage(std::string_view program) const;

private:
    [[nodiscard]] const FlagSpec* Find(std::string_view name) const;

    std::vector<FlagSpec> flags_;  ///< registration order, which the usage keeps
};

// The registry the program's modules register with before main parses.
[[nodiscard]] FlagRegistry& CommandLineFlags();

// Parses, prints the usage (to out) or the one-line error (to err), and returns
// the exit status when the program should stop; nullopt to carry on.
[[nodiscard]] std::optional<int> HandleCommandLine(const FlagRegistry& registry, int argc, const char* const* argv,
                                                   std::ostream& out, std::ostream& err);

// What core's own flags set. Absent optionals mean "not given".
struct CoreFlags {
    bool headless = false;
    bool realtime = false;
    std::optional<std::int64_t> frames;                         ///< --frames N, N >= 0
    std::optional<std::int64_t> seed;                           ///< --seed S, any 64-bit whole number
    std::optional<std::int64_t> scene;                          ///< --scene K, 0..6
    std::optional<std::string> dataDir;                         ///< --data-dir DIR, not empty
    std::optional<FlagSize> screen;                             ///< --screen WxH, the logical screen
    std::vector<std::pair<std::string, std::string>> settings;  ///< --set KEY=VALUE, in order
};

// Registers --headless, --frames, --seed, --scene, --data-dir, --realtime,
// --screen and --set, writing into flags (which must outlive the parse).
void RegisterCoreFlags(FlagRegistry& registry, CoreFlags& flags);

}  // namespace core
