// A fresh temporary folder made the current folder for the life of the object, and the files in
// it named as the plugin names them (".\name" works as well as "name").
#pragma once

#include <string>

namespace standIn {

// The local form of a Windows path relative to the current folder.
std::string localPath(const char *windowsPath);

class TemporaryFolder {
  public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    const std::string &path() const { return path_; }
    std::string read(const char *name) const;
    void write(const char *name, const std::string &text) const;
    bool exists(const char *name) const;

  private:
    std::string previous_;
    std::string path_;
};

} // namespace standIn
