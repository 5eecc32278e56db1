#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace rig {

// A fresh application folder for one test: DRAVIKTV_HOME points at it and the
// shared settings store is reopened over it; at the end the folder is removed
// and DRAVIKTV_HOME is what it was before.
class TempHome {
public:
    explicit TempHome(const std::string& prefix = "dravik-test");
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
    std::optional<std::string> m_previous;
};

} // namespace rig
