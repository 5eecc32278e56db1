#pragma once

#include <string>

namespace plat {

// Hands a checked address to whatever shows it.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    virtual bool launch(const std::string& url) = 0;
};

} // namespace plat
