// Temporary folders for tests.
#include "support/TempDir.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

namespace testing_support {

// Creates a uniquely named folder, fills it on request, and deletes it with the object.
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tank-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so the buffer then holds the real path.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error code overload reports failure without throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(const std::string& relative, const std::string& text) const {
    std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
}

}  // namespace testing_support
