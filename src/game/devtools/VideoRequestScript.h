// --video-request FRAME:KIND: asks for a rewarded video at an engine frame, as a
// video button would, and prints how the request ended and what it left behind
// (time scale, music), so the advert stand-in can be checked headless.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/CommandLine.h"
#include "platform/core/Engine.h"

class VideoRequestScript {
public:
    // KIND: "gem" (10 gems at once, placement 4) or "buffer" (a five-fold coin card
    // through the reward pop-up, placement 5).
    struct Request {
        std::int64_t frame = 0;
        std::string kind;
    };

    static void RegisterFlag(core::FlagRegistry& registry, std::vector<core::FlagFrameFile>* slot);
    // A kind that is not known; none when all are.
    [[nodiscard]] static std::optional<std::string> BadKind(const std::vector<core::FlagFrameFile>& flags);

    VideoRequestScript(std::vector<Request> requests, std::ostream& out);
    ~VideoRequestScript();
    VideoRequestScript(const VideoRequestScript&) = delete;
    VideoRequestScript& operator=(const VideoRequestScript&) = delete;

    void Attach(core::Engine& engine);

    // How the probe's reward ended: "success", "failure", or empty while pending or dropped.
    static inline std::string lastOutcome;

private:
    void Ask(std::int64_t frame);
    void Watch(std::int64_t frame);

    std::vector<Request> requests_;
    std::ostream& out_;
    core::Engine* engine_ = nullptr;
    core::Engine::HandlerId askHandler_ = 0, watchHandler_ = 0;
    bool watching_ = false;
    bool noticeOpen_ = false;
    std::int64_t endedAt_ = -1;
    int gemsBefore_ = 0;
};
