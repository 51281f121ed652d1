// Scripted typing for headless runs: --type FRAME:TEXT hands TEXT to the focused input
// field in frame FRAME, as typed keys would (--press Backspace deletes one character).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/CommandLine.h"
#include "platform/core/Engine.h"

namespace app {

// Registers --type (repeatable) into `slot`.
void RegisterTypeFlag(core::FlagRegistry& registry, std::vector<core::FlagFrameFile>* slot);

class TypeScript {
public:
    explicit TypeScript(std::vector<core::FlagFrameFile> typed) : typed_(std::move(typed)) {}
    ~TypeScript();
    TypeScript(const TypeScript&) = delete;
    TypeScript& operator=(const TypeScript&) = delete;
    void Attach(core::Engine& engine);

private:
    void Run(std::int64_t frame);
    std::vector<core::FlagFrameFile> typed_;
    core::Engine* engine_ = nullptr;
    core::Engine::HandlerId handler_ = 0;
};

}  // namespace app
