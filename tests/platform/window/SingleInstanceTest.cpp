/*
 * Checks that one copy of the program per folder becomes the first and that later copies can ask
 * it to activate. A copy calls acquire() to learn its role; the first then listens on a socket in
 * the folder, and a second sends its request there. The tests also speak to the socket directly to
 * pin down the exact request and reply, and cover leftover files and a folder that cannot be
 * created.
 */
#include "platform/window/SingleInstance.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

using namespace plat;
namespace fs = std::filesystem;

namespace {

// Declared first in each test, so it is destroyed last, after the instances that keep files in the
// folder.
class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/dravik-si-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~TempFolder() { fs::remove_all(path); }
    fs::path path;
};

TEST(SingleInstanceTest, SecondCopyAsksTheFirstToActivate)
{
    TempFolder tmp;
    const fs::path home = tmp.path / "nested" / "DravikTV";
    SingleInstance first(home);
    ASSERT_EQ(first.acquire(), SingleInstance::Role::First);
    // Neither level of the path existed before acquire(). The folder it makes must give group and
    // others no access.
    EXPECT_EQ(fs::status(home).permissions() & fs::perms::all, fs::perms::owner_all);
    std::atomic<int> activations{0};
    ASSERT_TRUE(first.listen([&] { ++activations; }));

    SingleInstance second(home);
    ASSERT_EQ(second.acquire(), SingleInstance::Role::Second);
    // Only the copy that holds the first role may listen.
    EXPECT_FALSE(second.listen([] {}));
    EXPECT_TRUE(second.activateFirst());
    EXPECT_TRUE(second.activateFirst());
    EXPECT_EQ(activations.load(), 2);
}

// Sends `request` to the socket and answers the reply (nothing when closed without one).
std::string exchange(const fs::path& socketPath, const std::string& request)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Copying one byte less than the field holds leaves the last zero of the cleared struct as
    // terminator.
    std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        // Differs from the empty reply, so a dead socket cannot pass for a refused request.
        return "<no connection>";
    }
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    std::string reply;
    char buf[64];
    ssize_t n;
    // The write side is already shut, so the server sees where the request ends even without a
    // newline. Reading goes on until the server closes.
    while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0)
        reply.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    return reply;
}

TEST(SingleInstanceTest, OnlyTheActivateRequestIsAccepted)
{
    TempFolder tmp;
    SingleInstance first(tmp.path);
    ASSERT_EQ(first.acquire(), SingleInstance::Role::First);
    std::atomic<int> activations{0};
    ASSERT_TRUE(first.listen([&] { ++activations; }));
    // Near misses: nothing, a cut-off word, a missing newline, another command, wrong case and a
    // trailing space. Each is closed without a reply.
    for (const char* request : {"", "activat", "activate", "quit\n", "ACTIVATE\n", "activate \n"})
        EXPECT_EQ(exchange(first.socketPath(), request), "") << request;
    EXPECT_EQ(activations.load(), 0);
    EXPECT_EQ(exchange(first.socketPath(), "activate\n"), "ok\n");
    // Read without waiting, so the callback has to run before the reply is complete.
    EXPECT_EQ(activations.load(), 1);
}

TEST(SingleInstanceTest, LeftoversOfACopyThatDiedDoNotStopTheNextStart)
{
    TempFolder tmp;
    // Plain files under both names: the mere presence of a lock file must not make this copy the
    // second, and listen() has to replace what sits at the socket's name.
    std::ofstream(tmp.path / SingleInstance::kLockName) << "stale";
    std::ofstream(tmp.path / SingleInstance::kSocketName) << "stale";
    {
        SingleInstance first(tmp.path);
        ASSERT_EQ(first.acquire(), SingleInstance::Role::First);
        ASSERT_TRUE(first.listen([] {}));
        EXPECT_EQ(exchange(first.socketPath(), "activate\n"), "ok\n");
    }
    EXPECT_FALSE(fs::exists(tmp.path / SingleInstance::kSocketName));
    SingleInstance next(tmp.path);
    EXPECT_EQ(next.acquire(), SingleInstance::Role::First);
    // Nobody listens: a second copy gives up after its budget.
    SingleInstance late(tmp.path);
    ASSERT_EQ(late.acquire(), SingleInstance::Role::Second);
    EXPECT_FALSE(late.activateFirst(std::chrono::milliseconds(100)));
}

TEST(SingleInstanceTest, AFolderThatCannotBeMadeFails)
{
    TempFolder tmp;
    std::ofstream(tmp.path / "file") << "x";
    // A folder cannot be made below a plain file. The result must be Failed and not Second, as
    // there is no other copy to ask.
    SingleInstance blocked(tmp.path / "file" / "DravikTV");
    EXPECT_EQ(blocked.acquire(), SingleInstance::Role::Failed);
    EXPECT_FALSE(blocked.listen([] {}));
}

} // namespace
