#pragma once

#include <filesystem>
#include <string>

namespace harness {

// A fresh application folder for one test: DRAVIKTV_HOME points at it and the
// shared settings store is reopened over it; both are undone at the end.
class TempHome {
public:
    explicit TempHome(const std::string& prefix = "dravik-test");
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace harness
