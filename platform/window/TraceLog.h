#pragma once

#include <filesystem>
#include <mutex>
#include <string>

namespace plat {

// One line per notable event, appended to a file; none without a path.
// Lines may come from any thread; the path is set on the UI thread before
// any other thread writes.
class TraceLog {
public:
    void setPath(std::filesystem::path path) { m_path = std::move(path); }
    void write(const std::string& line);

private:
    std::filesystem::path m_path;
    std::mutex m_mutex; // serialises the appends
};

} // namespace plat
