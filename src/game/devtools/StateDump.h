// --state-dump FRAME:FILE.json: every entity of both battle contexts with its components, in
// creation order, written at the end of an engine frame, so tests and reviews can read a match.
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/CommandLine.h"
#include "platform/core/Engine.h"

class Contexts;

// {"frame": N, "game": [...], "input": [...]}: per entity its creation index and an object of its
// components by name, in index order; a flag reads true.
[[nodiscard]] nlohmann::ordered_json StateDumpJson(Contexts& contexts, std::int64_t frame);

class StateDump {
public:
    struct Request {
        std::int64_t frame = 0;
        std::filesystem::path file;
    };

    // Registers --state-dump (repeatable) into `slot`.
    static void RegisterFlag(core::FlagRegistry& registry, std::vector<core::FlagFrameFile>* slot);

    explicit StateDump(std::vector<Request> requests) : requests_(std::move(requests)) {}
    ~StateDump();
    StateDump(const StateDump&) = delete;
    StateDump& operator=(const StateDump&) = delete;

    void Attach(core::Engine& engine);
    // Dumps asked for and not written (the frame never ran, or the file could not be written).
    [[nodiscard]] int Unwritten() const;

private:
    void Run(std::int64_t frame);
    std::vector<Request> requests_;
    std::vector<bool> written_;
    core::Engine* engine_ = nullptr;
    core::Engine::HandlerId handler_ = 0;
};
