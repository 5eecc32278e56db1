/*
 * Starts the program with posix_spawnp and either waits for its exit status or leaves the reaping
 * to a detached thread, so that launch() can return at once without leaving a zombie.
 */
#include "platform/shell/XdgOpenLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace plat {

std::vector<std::string> XdgOpenLauncher::commandFor(const std::string& url) { return {"xdg-open", url}; }

bool XdgOpenLauncher::launch(const std::string& url)
{
    std::vector<std::string> command = commandFor(url);
    std::vector<char*> argv;
    for (std::string& part : command)
        argv.push_back(part.data());
    // The argument list must end in a null pointer. Its entries point into `command`, which has to
    // stay alive and unchanged until the spawn.
    argv.push_back(nullptr);

    pid_t child = 0;
    if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    if (!m_wait) {
        std::thread([child] {
            int status = 0;
            ::waitpid(child, &status, 0);
        }).detach();
        return true;
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace plat
