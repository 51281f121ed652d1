// A writer killed in the middle of saving loses nothing it had committed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TempDir.h"
#include "platform/save/Storage.h"

namespace {

// Forks a child that saves numbered keys without end, kills it with SIGKILL after 150 reports,
// then reopens the file and reads back each key reported. An index enters the pipe only after its
// Save has returned, so last marks what must be on disk. The child may have saved further keys by
// then, and these are not checked.
TEST(CrashTest, KilledWriterLeavesEveryCommittedKeyReadable) {
    testing_support::TempDir dir;
    std::filesystem::path file = dir.path() / "save.db";
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child saves forever, telling the parent after each Save returns.
        ::close(pipeFds[0]);
        // The storage is opened after the fork because an SQLite connection must not be carried
        // across one.
        std::unique_ptr<save::Storage> storage = save::Storage::Open(file);
        std::string padding(3000, 'p');  // values span pages, so a kill lands mid-write
        for (int i = 0;; ++i) {
            bool ok = storage->Values().Save("key" + std::to_string(i), padding + std::to_string(i)) &&
                      storage->Prefs().GetInt("x", 0) == 0;
            // This comes before the report, so the preference counts as committed too.
            if (i % 7 == 0) storage->Prefs().SetInt("pref" + std::to_string(i), i);
            int report = ok ? i : -1;
            if (::write(pipeFds[1], &report, sizeof report) != sizeof report) ::_exit(1);
        }
    }
    ::close(pipeFds[1]);
    int last = -1;
    for (int received = 0; received < 150; ++received) {
        int index = 0;
        // The parent has closed its own write end, so if the child dies early this read returns 0
        // and fails instead of waiting forever.
        ASSERT_EQ(::read(pipeFds[0], &index, sizeof index), static_cast<ssize_t>(sizeof index));
        ASSERT_GE(index, 0) << "a save failed in the child";
        last = index;
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeFds[0]);
    // Makes sure the signal ended the child, not its own _exit.
    ASSERT_TRUE(WIFSIGNALED(status));

    std::unique_ptr<save::Storage> storage = save::Storage::Open(file);
    EXPECT_FALSE(storage->Db().MovedAside().has_value()) << "a killed writer does not damage the file";
    std::string padding(3000, 'p');
    for (int i = 0; i <= last; ++i) {
        ASSERT_EQ(storage->Values().Load("key" + std::to_string(i), std::string("missing")),
                  padding + std::to_string(i))
            << "committed key " << i << " of " << last;
        if (i % 7 == 0) {
            ASSERT_EQ(storage->Prefs().GetInt("pref" + std::to_string(i), -1), i);
        }
    }
}

}  // namespace
