/*
 * Opens debug scenes by name and connects that to the --devtool flag. RegisterFlag has to run
 * before the command line is read, so that the parser can fill `g_asked`; BadName and OpenIfAsked
 * then test that value against the harness list. Open turns a name into a resource path, loads the
 * template, clears the active scene and instantiates the template. It refuses to do so while
 * `g_enabled` is off, which OpenIfAsked or SetEnabled changes.
 */
#include "game/devtools/DevtoolScenes.h"

#include <algorithm>

#include "platform/core/CommandLine.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"

namespace DevtoolScenes {

namespace {
bool g_enabled = false;
std::optional<std::string> g_asked;

constexpr const char* kFolder = "Debug/Devtool/";
constexpr std::size_t kMaxName = 64;

std::string HelpText() {
    std::string text = "open a debug scene holding one developer harness: ";
    const auto& names = Names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) text += ", ";
        text += names[i];
    }
    return text;
}
}  // namespace

const std::vector<std::string_view>& Names() {
    // Built on the first call and kept for the program's life, so the returned reference and its
    // views stay valid.
    static const std::vector<std::string_view> names = {
        "AssetbundleLoadTest", "Ball",     "BattleCtrl", "LoadExamples",   "MyInfoCtrl", "TankDebugLine", "TestAI",
        "TestButton",          "TestCode", "TestCode01", "TestController", "TestPlayer", "TestQv",        "TestScroll",
        "TestwoodCtrl",        "TimeUp",
    };
    return names;
}

bool IsHarness(std::string_view name) {
    const auto& names = Names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > kMaxName) return false;
    // Explicit ASCII ranges keep the answer independent of the locale. '/' and '.' fail, so
    // "../Ball" is refused while "Test-1" passes.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

std::optional<std::string> ScenePath(std::string_view name) {
    if (!IsSafeName(name)) return std::nullopt;
    return std::string(kFolder) + std::string(name);
}

bool Enabled() {
    return g_enabled;
}

void SetEnabled(bool enabled) {
    g_enabled = enabled;
}

bool Open(std::string_view name) {
    if (!g_enabled) {
        core::ErrorChannel::Report(
            core::Str("debug scene \"", name, "\" not opened: scenes load by name only under --devtool"));
        return false;
    }
    // The name need not be in Names(): a safe name with a template in the folder will open.
    std::optional<std::string> path = ScenePath(name);
    if (!path) {
        core::ErrorChannel::Report(
            core::Str("debug scene name refused (letters, digits, '_' and '-' only, at most 64): \"", name, "\""));
        return false;
    }
    // Loaded before the old scene is touched, so an unknown name leaves the running scene as it
    // was.
    auto asset = core::Resources::Load<core::TemplateAsset>(*path);
    if (!asset) {
        core::ErrorChannel::Report(core::Str("no debug scene \"", name, "\""));
        return false;
    }
    core::Engine& engine = core::Engine::Current();
    if (core::Scene* scene = engine.activeScene()) {
        for (core::GameObject* root : scene->GetRootGameObjects()) {
            // Inside a frame the old scene finishes its frame, as a scene load does.
            if (engine.inFrame())
                core::Destroy(root);
            else
                core::DestroyImmediate(root);
        }
    }
    core::Instantiate(*asset);
    return true;
}

void RegisterFlag() {
    core::FlagRegistry& flags = core::CommandLineFlags();
    // Makes a repeated call harmless: the flag is added once.
    if (flags.Has("--devtool")) return;
    flags.AddString("--devtool", "NAME", HelpText(), &g_asked);
}

std::optional<std::string> BadName() {
    if (g_asked && !IsHarness(*g_asked)) return g_asked;
    return std::nullopt;
}

void OpenIfAsked() {
    if (!g_asked || !IsHarness(*g_asked)) return;
    // Has to come before Open, which refuses names while this is false.
    g_enabled = true;
    // Several harnesses only log; start-up switched the game's lines off.
    core::Logger::SetEnabled(true);
    // Switching the logger on is not enough for debug lines; the minimum level has to admit them
    // too.
    core::Logger::SetMinLevel(core::LogLevel::Debug);
    Open(*g_asked);
}

}  // namespace DevtoolScenes
