#pragma once

#include "platform/shell/UrlLauncher.h"

#include <string>
#include <vector>

namespace plat {

// Desktop: starts `xdg-open` (found on PATH) with the address as its one
// argument, never through a shell. The child is reaped on a detached thread
// unless the launcher waits for it.
class XdgOpenLauncher final : public UrlLauncher {
public:
    explicit XdgOpenLauncher(bool waitForExit = false) : m_wait(waitForExit) {}

    // True when the program started (and, when waiting, exited with 0).
    bool launch(const std::string& url) override;

    static std::vector<std::string> commandFor(const std::string& url);

private:
    bool m_wait;
};

} // namespace plat
