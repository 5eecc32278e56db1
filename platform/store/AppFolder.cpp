/*
 * Finds the application's folder and creates it on demand. path() tries its sources in order
 * without creating anything, and ensure() makes the folder that path() returned, reporting failure
 * through the error code.
 */
#include "platform/store/AppFolder.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace plat {

namespace fs = std::filesystem;

namespace {

const char* env(const char* name)
{
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset.
    return value && *value ? value : nullptr;
}

fs::path homeFolder()
{
    if (const char* home = env("HOME"); home && fs::path(home).is_absolute())
        return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when there is no fixed limit; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        fs::path(found->pw_dir).is_absolute())
        return found->pw_dir;
    return {};
}

} // namespace

fs::path AppFolder::path()
{
    if (const char* own = env("DRAVIKTV_HOME")) {
        std::error_code ec;
        fs::path absolute = fs::absolute(own, ec);
        return ec ? fs::path() : absolute.lexically_normal();
    }
    if (const char* data = env("XDG_DATA_HOME"); data && fs::path(data).is_absolute())
        return fs::path(data) / "DravikTV";
    fs::path home = homeFolder();
    if (home.empty())
        return {};
    return home / ".local" / "share" / "DravikTV";
}

bool AppFolder::ensure(std::error_code& error)
{
    error.clear();
    fs::path folder = path();
    if (folder.empty()) {
        error = std::make_error_code(std::errc::no_such_file_or_directory);
        return false;
    }
    if (fs::is_directory(folder, error))
        return true;
    // Parents are made separately because only the last folder gets owner-only rights below; they
    // keep the default mode.
    fs::create_directories(folder.parent_path(), error);
    if (error)
        return false;
    // create_directory returns false without an error when the folder already exists, for example
    // made by another process since the check above; its permissions are then left alone.
    if (fs::create_directory(folder, error))
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
    if (error)
        return false;
    return fs::is_directory(folder, error);
}

} // namespace plat
