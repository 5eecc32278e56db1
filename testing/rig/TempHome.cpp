#include "testing/rig/TempHome.h"

#include "platform/store/RegistryStore.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace rig {

TempHome::TempHome(const std::string& prefix)
{
    if (const char* previous = std::getenv("DRAVIKTV_HOME"))
        m_previous = previous;
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw std::runtime_error("cannot make a temporary application folder");
    m_path = buffer.data();
    ::setenv("DRAVIKTV_HOME", m_path.c_str(), 1);
    plat::RegistryStore::setShared(nullptr);
}

TempHome::~TempHome()
{
    plat::RegistryStore::setShared(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
    if (m_previous)
        ::setenv("DRAVIKTV_HOME", m_previous->c_str(), 1);
    else
        ::unsetenv("DRAVIKTV_HOME");
}

} // namespace rig
