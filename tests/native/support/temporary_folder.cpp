// The temporary folder of a test, made with mkdtemp and removed with everything in it.

#include "temporary_folder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>

namespace standIn {

// Only backslashes change, so ".\settings.ini" becomes "./settings.ini"; every other character
// stays as it is.
std::string localPath(const char *windowsPath) {
    std::string local(windowsPath);
    std::replace(local.begin(), local.end(), '\\', '/');
    return local;
}

// The folder that was current is kept before anything changes, so the destructor can return to it.
TemporaryFolder::TemporaryFolder() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "waypoint-test-XXXXXX").string();
    // mkdtemp fills in the trailing XXXXXX of the buffer in place, which is why the string's own
    // mutable data is passed.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
    std::filesystem::current_path(path_);
}

// The old folder is made current again before the removal, and removal errors go into ignored, so
// the destructor never throws.
TemporaryFolder::~TemporaryFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// A file that cannot be opened reads as an empty string.
std::string TemporaryFolder::read(const char *name) const {
    std::ifstream file(path_ + "/" + localPath(name), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Binary mode writes the bytes without newline translation; the temporary stream closes at the end
// of the statement, so the file is complete on return.
void TemporaryFolder::write(const char *name, const std::string &text) const {
    std::ofstream(path_ + "/" + localPath(name), std::ios::binary) << text;
}

bool TemporaryFolder::exists(const char *name) const { return std::filesystem::exists(path_ + "/" + localPath(name)); }

} // namespace standIn
