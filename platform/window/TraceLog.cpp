/*
 * Opens the file for each line and closes it before the lock is released, so lines reach it whole
 * and in turn.
 */
#include "platform/window/TraceLog.h"

#include <fstream>

namespace plat {

void TraceLog::write(const std::string& line)
{
    if (m_path.empty())
        return;
    std::lock_guard lock(m_mutex);
    std::ofstream out(m_path, std::ios::app);
    out << line << '\n';
}

} // namespace plat
