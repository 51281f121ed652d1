// The program as a user starts it: failed starts exit 1, deep user files are one
// line, runs without --seed differ and say their seed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/AssetPaths.h"
#include "support/TempDir.h"

// Starts the built game as a child process and judges it by its exit status, standard output and
// standard error. The fixture prepares a temporary folder with assets and user folders, a test may
// then alter those files, and Launch builds the environment, spawns the program, waits for it and
// returns an Outcome. Launches within one test run one after another and share that folder.
// Without TANK_ARENA_PROGRAM all of this is left out and a single skipped test stands in.
extern char** environ;

namespace {

#ifdef TANK_ARENA_PROGRAM

struct Outcome {
    // Stays -1 when the program could not be spawned, a value no finished child gives.
    int status = -1;
    std::string out;
    std::string err;

    // A final newline adds no empty entry, so "error\n" counts as one line and tests can demand
    // exactly one message.
    [[nodiscard]] std::vector<std::string> ErrLines() const {
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

// A file that cannot be opened reads as an empty string, because the iterator of a failed stream
// equals the end iterator.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each launch gets its own copy of the assets, its own home, config and data
// folders and no display, so nothing of the machine's user leaks in.
class ProgramTest : public ::testing::Test {
protected:
    ProgramTest() {
        std::filesystem::copy(TANK_ASSETS_DIR, Assets(), std::filesystem::copy_options::recursive);
        // This is where the program looks for user settings, since Launch sets XDG_CONFIG_HOME to
        // the config folder.
        std::filesystem::create_directories(dir.path() / "config/tank-arena");
    }

    [[nodiscard]] std::filesystem::path Assets() const { return dir.path() / "assets"; }
    void WriteUserSettings(const std::string& text) const { dir.Write("config/tank-arena/settings.json", text); }

    // Takes the arguments by value because the program's path is put in front of them.
    Outcome Launch(std::vector<std::string> args) const {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string entry(*e);
            std::string name = entry.substr(0, entry.find('='));
            // The rfind calls at position 0 are prefix tests. Dropping these names also prevents
            // duplicates, as several are added again below with the test's own values.
            if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "HOME" || name.rfind("XDG_", 0) == 0 ||
                name.rfind("TANK_", 0) == 0 || name.rfind("SDL_", 0) == 0)
                continue;
            env.push_back(entry);
        }
        const std::string root = dir.path().string();
        for (std::string extra : {"HOME=" + root, "XDG_CONFIG_HOME=" + root + "/config",
                                  "XDG_DATA_HOME=" + root + "/data", "TANK_ASSETS_DIR=" + Assets().string(),
                                  std::string("SDL_VIDEODRIVER=dummy"), std::string("SDL_AUDIODRIVER=dummy")})
            env.push_back(extra);
        args.insert(args.begin(), TANK_ARENA_PROGRAM);
        // These arrays point into the strings of args and env, so neither vector may change
        // between here and the spawn. Both arrays must end with a null pointer.
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        // Files instead of pipes let the parent simply wait: a child that writes a lot cannot
        // block on a full pipe nobody reads. Truncating on open keeps a second launch from showing
        // the first one's output.
        const std::string outFile = root + "/stdout", errFile = root + "/stderr";
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        Outcome o;
        // The error number is the return value, and argv[0] is used as a path without a search
        // through PATH.
        int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << argv[0];
            return o;
        }
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        // A child killed by a signal gets 128 plus the signal number, so a segmentation fault
        // reads as 128 + 11 = 139 and cannot pass for the orderly status 1.
        o.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
        o.out = ReadAll(outFile);
        o.err = ReadAll(errFile);
        return o;
    }

    testing_support::TempDir dir;
};

// Each round opens an object and an array and nothing is ever closed. The depth limit therefore
// has to stop the parser before it meets the cut-off end, or the error would be "malformed JSON"
// instead.
std::string DeepScene() {
    std::string text = R"({"name":"Deep","objects":[)";
    for (int i = 0; i < 30000; ++i) text += R"({"name":"n","children":[)";
    return text;
}

// Scene 0, or the scene --scene asks for, cannot be built: the error names the
// file and node, and the program stops with status 1 instead of running an empty world.
TEST_F(ProgramTest, AStartThatFailsExitsWithStatusOne) {
    struct Case {
        const char* name;
        std::string text;  ///< the scene file; empty: the file is missing
        const char* fragment;
    };
    const Case cases[] = {
        {"Malformed", R"({"name":"X","objects":[)", "malformed JSON"},
        {"UnknownType", R"({"name":"X","objects":[{"name":"Arena","components":[{"type":"Turet"}]}]})",
         "/Arena: component 0: unknown component type \"Turet\""},
        {"BadNodeKey", R"({"name":"X","objects":[{"name":"Arena","colour":1}]})",
         "/Arena: unknown node key \"colour\""},
        {"Missing", "", "scene file not found: "},
        {"ThirtyThousandDeep", DeepScene(), "nesting deeper than 256 levels"},
    };
    for (int scene : {0, 2}) {
        const std::string file = "scenes/" + std::to_string(scene) + ".json";
        // Kept so that the file can be put back after its cases; the round for scene 2 needs a
        // working scene 0 to start from.
        const std::string shipped = ReadAll(Assets() / file);
        for (const Case& c : cases) {
            // Removed before every case, so that "Missing" finds no file left by the case before
            // it.
            std::filesystem::remove(Assets() / file);
            if (!c.text.empty()) dir.Write("assets/" + file, c.text);
            Outcome o = Launch({"--headless", "--frames", "5", "--data-dir", (dir.path() / "data").string(), "--scene",
                                std::to_string(scene)});
            EXPECT_EQ(o.status, 1) << file << " " << c.name << "\n" << o.err;
            EXPECT_NE(o.err.find(file), std::string::npos) << c.name << "\n" << o.err;
            EXPECT_NE(o.err.find(c.fragment), std::string::npos) << file << " " << c.name << "\n" << o.err;
            // The summary line is printed for a completed run, so its absence shows that the
            // program stopped before running frames.
            EXPECT_EQ(o.out.find("frames run"), std::string::npos) << c.name << ": no run happened";
        }
        dir.Write("assets/" + file, shipped);
    }
}

// A user settings file nested 20,000 deep once ended in a segmentation fault.
TEST_F(ProgramTest, DeepUserSettingsAreOneLineAndTheGameGoesOn) {
    // The brackets balance, so the text is well-formed JSON and depth is the only thing to
    // complain about.
    WriteUserSettings(R"({"store": {"pageUrl": )" + std::string(20000, '[') + std::string(20000, ']') + "}}");
    Outcome o = Launch({"--headless", "--frames", "5", "--seed", "3"});
    EXPECT_EQ(o.status, 0) << o.err;
    ASSERT_EQ(o.ErrLines().size(), 1u) << o.err;
    EXPECT_NE(o.err.find("settings.json nests deeper than 256 levels"), std::string::npos) << o.err;
    EXPECT_NE(o.out.find("frames run: 5"), std::string::npos) << o.out;
}

TEST_F(ProgramTest, AnEmptyDataDirIsABadFlag) {
    Outcome o = Launch({"--headless", "--data-dir", ""});
    // A refused flag gives 2, distinct from the 1 of a start that fails.
    EXPECT_EQ(o.status, 2);
    ASSERT_EQ(o.ErrLines().size(), 1u) << o.err;
    EXPECT_NE(o.err.find("--data-dir"), std::string::npos) << o.err;
}

// Cuts from "seed: " up to the line's end, so "seed: 7\nframes" gives "seed: 7". Without a newline
// it takes the rest of the text, and without a seed it returns an empty string.
std::string SeedLine(const std::string& out) {
    size_t at = out.find("seed: ");
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

TEST_F(ProgramTest, RunsWithoutASeedDrawTheirOwnAndPrintIt) {
    Outcome a = Launch({"--headless", "--frames", "1"});
    Outcome b = Launch({"--headless", "--frames", "1"});
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    ASSERT_FALSE(SeedLine(a.out).empty()) << a.out;
    EXPECT_NE(SeedLine(a.out), SeedLine(b.out));
    // A value that begins with a minus sign must still be read as the seed and not as another
    // flag.
    Outcome c = Launch({"--headless", "--frames", "1", "--seed", "-42"});
    EXPECT_EQ(SeedLine(c.out), "seed: -42");
}

#else
// Keeps the suite visible as skipped in a build that has no program to start.
TEST(ProgramTest, NeedsTheProgram) {
    GTEST_SKIP() << "built without the game program";
}
#endif

}  // namespace
