#pragma once

#include <filesystem>
#include <system_error>

namespace plat {

// The application's own folder: the guide cache, debug logs, the player skin
// file and the registry store live here.
//   $DRAVIKTV_HOME when set and not empty (made absolute), else
//   $XDG_DATA_HOME/DravikTV when that is an absolute path, else
//   $HOME/.local/share/DravikTV (the home folder from the user database when
//   HOME is unset or not absolute).
// Read from the environment at every call, so tests can point it elsewhere.
class AppFolder {
public:
    // Empty when no folder can be determined.
    static std::filesystem::path path();
    // Creates the folder (and missing parents) when needed; a folder created
    // here is owner-only (0700). False when there is none or it cannot be made.
    static bool ensure(std::error_code& error);
};

} // namespace plat
