// A save file in a fresh temporary folder that tests can close and reopen,
// with the error channel captured.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "platform/core/Log.h"
#include "platform/save/Storage.h"

namespace test {

class SaveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        core::ErrorChannel::SetSink([this](std::string_view text) { errors_.emplace_back(text); });
        Reopen();
    }
    void TearDown() override {
        storage_.reset();
        core::ErrorChannel::ResetSink();
    }

    void Reopen() {
        storage_.reset();
        storage_ = save::Storage::Open(File());
    }
    [[nodiscard]] std::filesystem::path File() const { return dir_.path() / "save.db"; }
    save::SaveFile& Values() { return storage_->Values(); }
    save::PlayerPrefs& Prefs() { return storage_->Prefs(); }
    save::Database& Db() { return storage_->Db(); }

    // Errors reported since the last call.
    std::vector<std::string> TakeErrors() { return std::exchange(errors_, {}); }

    testing_support::TempDir dir_;
    std::unique_ptr<save::Storage> storage_;
    std::vector<std::string> errors_;
};

}  // namespace test
