// The developer harnesses behind --devtool NAME: their names, the debug scenes that
// hold them, and loading a debug scene by a name a harness was given or typed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace DevtoolScenes {

// The harnesses, as --help and the README list them.
[[nodiscard]] const std::vector<std::string_view>& Names();
[[nodiscard]] bool IsHarness(std::string_view name);
// 1 to 64 letters, digits, '_' or '-': nothing that could step out of a folder.
[[nodiscard]] bool IsSafeName(std::string_view name);
// "Debug/Devtool/<name>" for a safe name, else nothing.
[[nodiscard]] std::optional<std::string> ScenePath(std::string_view name);

// Loading by name exists only in a run started with --devtool (and in tests that ask for it).
[[nodiscard]] bool Enabled();
void SetEnabled(bool enabled);

// Replaces the active scene's objects by the debug scene `name`. False, with a line on the
// error channel, when loading by name is off, the name is not safe, or no such scene exists.
bool Open(std::string_view name);

// Registers --devtool NAME.
void RegisterFlag();
// The name given to --devtool when it is no harness (the program refuses to start), else nothing.
[[nodiscard]] std::optional<std::string> BadName();
// After start-up: opens the harness asked for, with the game's log lines switched on.
void OpenIfAsked();

}  // namespace DevtoolScenes
