/*
 * Drives a TCP stream against loopback listeners in the same thread, with the test playing the
 * peer through raw socket calls. Connecting before accepting works because the listening socket
 * queues the connection. Each stream call gets a deadline with two limits in milliseconds, one for
 * the single call and one for the whole exchange, and whichever ends first counts.
 */
#include "platform/net/TcpStream.h"
#include "tests/platform/net/Loopback.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <utility>

namespace {

using plat::TcpDeadline;
using plat::TcpStatus;
using plat::TcpStream;

// A loopback listener; accept() takes one connection at a time.
class Listener {
public:
    Listener() : fd(listenOnLoopback(port)) {}
    ~Listener() { ::close(fd); }
    int accept() const { return ::accept(fd, nullptr, nullptr); }

    // Must stay above fd. Members are initialised in this order, so port is set to 0 first and
    // listenOnLoopback() then writes the real number into it; the other way round, the 0 would
    // wipe that out.
    int port = 0;
    int fd = -1;
};

TEST(TcpStreamTest, ReadsWritesAndReachesThePeerAtAnotherPort)
{
    Listener control, data;
    const TcpDeadline deadline(2000, 5000);
    TcpStream stream;
    ASSERT_EQ(stream.connect("127.0.0.1", control.port, deadline), TcpStatus::Ok);
    EXPECT_FALSE(stream.peerIsV6());
    const int peer = control.accept();
    ASSERT_EQ(stream.write("hello", deadline), TcpStatus::Ok);
    char got[5] = {};
    ASSERT_EQ(::recv(peer, got, sizeof got, MSG_WAITALL), 5);
    EXPECT_EQ(std::string(got, 5), "hello");

    ::send(peer, "abcdef", 6, 0);
    std::string in = "x";
    ASSERT_EQ(stream.read(in, 4, deadline), TcpStatus::Ok);
    // One byte was there already and 4 were asked for, hence 5. A read may bring fewer, so only
    // the first new byte is checked.
    EXPECT_LE(in.size(), 5u) << "at most the bytes asked for are appended";
    EXPECT_EQ(in.substr(0, 2), "xa");

    TcpStream second;
    ASSERT_EQ(second.connectToPeerOf(stream, data.port, deadline), TcpStatus::Ok);
    const int dataPeer = data.accept();
    EXPECT_GE(dataPeer, 0);
    ::close(dataPeer);
    ::close(peer);
}

// A quiet peer holds a read no longer than the per-call time-out or the
// deadline's end; a closed one ends reads and fails writes without a signal.
TEST(TcpStreamTest, QuietPeersTimeOutAndClosedPeersEndTheStream)
{
    Listener listener;
    TcpStream stream;
    ASSERT_EQ(stream.connect("127.0.0.1", listener.port, TcpDeadline(2000, 5000)), TcpStatus::Ok);
    const int peer = listener.accept();
    std::string in;

    // The limit not under test is 60 s, so finishing within 3 s shows that the short one ended the
    // read.
    const std::pair<const char*, TcpDeadline> quiet[] = {
        {"per-call time-out", TcpDeadline(100, 60000)},
        {"exchange end", TcpDeadline(60000, 100)},
        {"no time left", TcpDeadline(60000, 0)},
    };
    for (const auto& [what, deadline] : quiet) {
        SCOPED_TRACE(what);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(stream.read(in, 64, deadline), TcpStatus::TimedOut);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(3000));
        EXPECT_TRUE(in.empty());
    }

    ::send(peer, "bye", 3, 0);
    ::close(peer);
    const TcpDeadline deadline(2000, 5000);
    ASSERT_EQ(stream.read(in, 64, deadline), TcpStatus::Ok);
    EXPECT_EQ(in, "bye");
    EXPECT_EQ(stream.read(in, 64, deadline), TcpStatus::Closed);
    TcpStatus written = TcpStatus::Ok;
    // The first writes after the peer's close may still succeed, as the kernel accepts them before
    // the reset arrives, so the loop goes on until one fails.
    for (int i = 0; i < 100 && written == TcpStatus::Ok; ++i)
        written = stream.write(std::string(4096, 'x'), deadline);
    EXPECT_NE(written, TcpStatus::Ok);

    stream.close();
    EXPECT_EQ(stream.read(in, 64, deadline), TcpStatus::Closed);
    EXPECT_EQ(stream.write("x", deadline), TcpStatus::Closed);
}

TEST(TcpStreamTest, UnreachableAndInvalidAddressesFail)
{
    int refusedPort = 0;
    {
        // Leaving the scope closes the listener, and its port then refuses connections.
        Listener gone;
        refusedPort = gone.port;
    }
    const TcpDeadline deadline(2000, 5000);
    TcpStream stream;
    EXPECT_EQ(stream.connect("127.0.0.1", refusedPort, deadline), TcpStatus::ConnectFailed);
    EXPECT_EQ(stream.connect("127.0.0.1", 0, deadline), TcpStatus::BadAddress);
    EXPECT_EQ(stream.connect("127.0.0.1", 65536, deadline), TcpStatus::BadAddress);
    EXPECT_FALSE(stream.isOpen());
    TcpStream other;
    // The stream never connected, so it has no peer to take an address from.
    EXPECT_EQ(other.connectToPeerOf(stream, 21, deadline), TcpStatus::Closed);
}

} // namespace
