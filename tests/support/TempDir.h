#pragma once
// A fresh folder under the system temp folder, removed with everything in it
// when the object goes away. Tests use it as the data folder.
#include <string>

namespace test {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "orvanthe-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    // Path() + "/" + name
    std::string File(const std::string& name) const;
    // Writes a file (creating its folders); returns its full path.
    std::string Write(const std::string& name, const std::string& contents) const;
    // The whole file, or empty when it cannot be read.
    std::string Read(const std::string& name) const;

private:
    std::string path_;
};

} // namespace test
