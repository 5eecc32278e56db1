#pragma once

#include "platform/shell/UrlLauncher.h"

#include <string>
#include <string_view>

namespace plat {

// Opens an address in the browser. Only absolute http and https addresses
// with a host are passed on; anything with blanks or control characters is
// refused. The launcher is chosen at start-up (desktop: XdgOpenLauncher);
// until one is installed, addresses go to a built-in recording launcher.
class UrlOpener {
public:
    static bool open(std::string_view url);
    static bool isAllowed(std::string_view url);

    // Not owned; null restores the built-in recording launcher.
    static void setLauncher(UrlLauncher* launcher);
    static UrlLauncher& launcher();
};

} // namespace plat
