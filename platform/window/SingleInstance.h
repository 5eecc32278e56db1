#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace plat {

// One running copy per application folder: a lock file says who is first,
// and the first listens on a local socket in the folder for the one request
// it accepts, "activate", from a later copy of the same user.
class SingleInstance {
public:
    enum class Role { First, Second, Failed };

    static constexpr const char* kLockName = "DravikTV.lock";
    static constexpr const char* kSocketName = "DravikTV.sock";

    explicit SingleInstance(std::filesystem::path folder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Makes the folder when needed and takes the lock. Failed: the folder or
    // the lock file cannot be used.
    Role acquire();
    Role role() const { return m_role; }

    // First only: accepts activate requests; `onActivate` runs on the
    // listener's own thread. False when the socket cannot be made.
    bool listen(std::function<void()> onActivate);
    // Second only: asks the first copy to come to the front. True once it
    // confirmed; retries while the first is still starting, up to `budget`.
    bool activateFirst(std::chrono::milliseconds budget = std::chrono::milliseconds(3000));

    std::filesystem::path socketPath() const { return m_folder / kSocketName; }
    // Stops listening, removes the socket and gives up the lock; the
    // destructor does it too.
    void close();

private:
    void serve();
    void answer(int client);

    std::filesystem::path m_folder;
    Role m_role = Role::Failed;
    int m_lockFd = -1;
    int m_listenFd = -1;
    int m_stopPipe[2] = {-1, -1};
    bool m_bound = false;
    std::function<void()> m_onActivate;
    std::thread m_thread;
};

} // namespace plat
