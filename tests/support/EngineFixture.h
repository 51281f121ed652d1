// A live engine for a test, with its own asset folder and captured error lines.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "support/TempDir.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    // Runs `n` frames of 1/30 s.
    void Frames(int n = 1);
    // Error-channel lines since the test began.
    [[nodiscard]] const std::vector<std::string>& errors() const { return errors_; }
    [[nodiscard]] bool ErrorContains(const std::string& fragment) const;

    TempDir assets;
    std::unique_ptr<core::Engine> engine;

private:
    std::vector<std::string> errors_;
};

}  // namespace testing_support
