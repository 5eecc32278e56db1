#include "platform/shell/RecordingUrlLauncher.h"

namespace plat {

bool RecordingUrlLauncher::launch(const std::string& url)
{
    std::lock_guard lock(m_mutex);
    if (m_fails)
        return false;
    m_launched.push_back(url);
    return true;
}

std::vector<std::string> RecordingUrlLauncher::launched() const
{
    std::lock_guard lock(m_mutex);
    return m_launched;
}

void RecordingUrlLauncher::setFails(bool fails)
{
    std::lock_guard lock(m_mutex);
    m_fails = fails;
}

void RecordingUrlLauncher::clear()
{
    std::lock_guard lock(m_mutex);
    m_launched.clear();
}

} // namespace plat
