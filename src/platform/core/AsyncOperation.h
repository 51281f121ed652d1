// Asynchronous operations (scene loads, scene unloads, resource requests),
// polled once per frame.
#pragma once

#include <functional>
#include <memory>

namespace core {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    [[nodiscard]] bool isDone() const { return done_; }
    // 0 to 1. A scene load held for activation stops at 0.9.
    [[nodiscard]] float progress() const { return progress_; }
    // Scene loads only: while false the loaded scene is held before activation.
    [[nodiscard]] bool allowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    // Runs once when the operation is done (at once when it already is).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

protected:
    friend class Engine;
    void Finish();
    float progress_ = 0.0f;
    bool done_ = false;
    bool allowActivation_ = true;
    std::function<void(AsyncOperation&)> completed_;
};

}  // namespace core
