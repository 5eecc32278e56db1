/*
 * Runs the FTP client against servers on loopback threads and checks the parsing of replies and
 * listings on plain text. One server plays a well-behaved session and records the commands it
 * hears; the other only sends greeting bytes until a time limit or a hang-up. A test starts a
 * server, passes its port to list() and then checks the files, the commands or the time taken. The
 * servers' threads are joined before their results are read or their sockets closed.
 */
#include "Framework/updater/FtpClient.h"
#include "Framework/updater/FtpReplyParser.h"
#include "Framework/updater/FtpText.h"
#include "tests/platform/net/Loopback.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// MSG_NOSIGNAL makes a send to a client that has hung up fail instead of raising SIGPIPE, which
// would end the test program. The result is ignored: the next hear() notices the closed
// connection.
void say(int fd, const std::string& text) { ::send(fd, text.data(), text.size(), MSG_NOSIGNAL); }

// Reads one byte at a time, so nothing after the line's end is taken from the socket. A closed
// connection gives an empty string, as a blank line does, and serve() ends the session on either.
std::string hear(int fd)
{
    std::string line;
    char c = 0;
    while (::recv(fd, &c, 1, 0) == 1 && c != '\n')
        line += c;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// One FTP session on loopback: a login, a directory and a name listing. Its
// passive reply names a foreign address, which the client must not use.
class FakeFtpServer {
public:
    // With a pace, the listing is sent one byte at a time, that far apart.
    explicit FakeFtpServer(std::string listing, std::chrono::milliseconds pace = {})
        : listing(std::move(listing)), pace(pace)
    {
        // The socket is listening before the thread starts, so port is known when the constructor
        // returns and a client may connect before accept() is reached.
        listener = listenOnLoopback(port);
        worker = std::thread([this] { serve(); });
    }
    ~FakeFtpServer() { finish(); }
    // Waits for the session to end; the commands it received.
    const std::vector<std::string>& finish()
    {
        // The join is what makes commands readable here without a lock. It returns once the client
        // has quit or hung up.
        if (worker.joinable())
            worker.join();
        if (listener >= 0)
            ::close(std::exchange(listener, -1));
        return commands;
    }
    int port = 0;

private:
    void serve()
    {
        const int c = ::accept(listener, nullptr, nullptr);
        // The dash marks a reply that goes on; the client has to read up to the line with a space
        // after the code before it logs in.
        say(c, "220-Welcome\r\n220 Ready\r\n");
        for (;;) {
            const std::string line = hear(c);
            if (line.empty())
                break;
            commands.push_back(line);
            const std::string verb = line.substr(0, line.find(' '));
            if (verb == "USER")
                say(c, "331 Password\r\n");
            else if (verb == "PASS")
                say(c, line == "PASS right" ? "230 In\r\n" : "530 No\r\n");
            else if (verb == "CWD")
                say(c, line == "CWD /www/kivotv" ? "250 Ok\r\n" : "550 No\r\n");
            else if (verb == "TYPE")
                say(c, "200 Binary\r\n");
            else if (verb == "PASV") {
                int dataPort = 0;
                // Every PASV opens its own data socket. The port is sent as two bytes, so 1025
                // would go out as 4,1.
                data = listenOnLoopback(dataPort);
                // The data socket listens on loopback only, so a client that followed the address
                // in this reply would never reach the listing.
                say(c, "227 Entering Passive Mode (10,9,8,7," + std::to_string(dataPort / 256) + "," +
                           std::to_string(dataPort % 256) + ")\r\n");
            } else if (verb == "NLST") {
                // The data connection is accepted first, so 150 is not sent until the client has
                // connected to the port it was given.
                const int d = ::accept(data, nullptr, nullptr);
                say(c, "150 Here\r\n");
                if (pace.count() == 0)
                    say(d, listing);
                for (std::size_t i = 0; pace.count() > 0 && i < listing.size(); ++i) {
                    // A client that gave up makes the send fail, which ends a slow listing early
                    // instead of letting it run to its last byte.
                    if (::send(d, &listing[i], 1, MSG_NOSIGNAL) != 1)
                        break;
                    std::this_thread::sleep_for(pace);
                }
                ::close(d);
                ::close(data);
                say(c, "226 Done\r\n");
            } else if (verb == "SIZE") {
                // Skips the five characters of "SIZE " to leave the name.
                const std::string name = line.substr(5);
                say(c, name == "Player_v_1_0_1.dll" ? "213 4096\r\n" : "550 No size\r\n");
            } else if (verb == "QUIT") {
                say(c, "221 Bye\r\n");
                break;
            } else {
                say(c, "502 No\r\n");
            }
        }
        ::close(c);
    }

    std::vector<std::string> commands;
    std::string listing;
    std::chrono::milliseconds pace;
    int listener = -1;
    int data = -1;
    std::thread worker;
};

TEST(FtpClientTest, ListsMatchingFilesWithTheirSizesThroughThePeerAddress)
{
    // The second match checks two things at once: its directory is stripped from the name, and
    // .DLL matches .dll. The text file is left out.
    FakeFtpServer server("Player_v_1_0_1.dll\r\nreadme.txt\r\nsub/Screens_v_1_5_20.DLL\r\n");
    FtpClient client(5000);
    std::vector<FtpFileEntry> files;
    ASSERT_TRUE(client.list({"127.0.0.1", server.port, "kivotv", "right"}, "/www/kivotv", ".dll", files));
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].name, "Player_v_1_0_1.dll");
    EXPECT_EQ(files[0].size, 4096u);
    EXPECT_EQ(files[1].name, "Screens_v_1_5_20.DLL");
    // The server refuses a size for this name; the file is still listed, with 0.
    EXPECT_EQ(files[1].size, 0u);
    const auto& commands = server.finish();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front(), "USER kivotv");
}

TEST(FtpClientTest, RefusedLoginAndUnsafeInputFail)
{
    {
        FakeFtpServer server("");
        FtpClient client(5000);
        std::vector<FtpFileEntry> files;
        EXPECT_FALSE(client.list({"127.0.0.1", server.port, "kivotv", "wrong"}, "/www/kivotv", ".dll", files));
        // USER and PASS were the two commands sent.
        EXPECT_EQ(server.finish().size(), 2u); // nothing after the refused password
    }
    FtpClient client(1000);
    std::vector<FtpFileEntry> files;
    EXPECT_FALSE(client.list({"host name", 21, "u", "p"}, "/www/kivotv", ".dll", files));
    // The line break would end the USER command and turn the rest into a command of its own, so
    // the whole request is refused.
    EXPECT_FALSE(client.list({"localhost", 21, "u\r\nDELE x", "p"}, "/www/kivotv", ".dll", files));
    EXPECT_FALSE(client.list({"", 21, "u", "p"}, "/www/kivotv", ".dll", files));
    EXPECT_TRUE(FtpClient::isValidHost("ftp.example-1.net"));
}

// A server that greets with `greeting()`'s bytes, sent `pace` apart, for at
// most six seconds, then hangs up.
class HostileFtpServer {
public:
    // The greeting function runs on the worker thread, once a round, so whatever state it keeps
    // must not be touched by the test.
    HostileFtpServer(std::function<std::string()> greeting, std::chrono::milliseconds pace)
    {
        listener = listenOnLoopback(port);
        worker = std::thread([this, greeting = std::move(greeting), pace] {
            const int c = ::accept(listener, nullptr, nullptr);
            const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(6);
            while (std::chrono::steady_clock::now() < stop) {
                const std::string bytes = greeting();
                // A failed or partial send means the client is gone, and the round of greetings
                // ends before its six seconds.
                if (::send(c, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()))
                    break;
                std::this_thread::sleep_for(pace);
            }
            ::close(c);
        });
    }
    ~HostileFtpServer()
    {
        // Waits until the client has hung up or the six seconds are over; the listener is closed
        // after the thread is done with it.
        worker.join();
        ::close(listener);
    }
    int port = 0;

private:
    int listener = -1;
    std::thread worker;
};

// One deadline covers the whole exchange: a server that keeps every single
// read within its time-out still cannot hold list() past it.
TEST(FtpClientTest, SlowOrEndlessServersFailWithinTheExchangeDeadline)
{
    // The read time-out is longer than the 3000 ms allowed below, so a client relying on it alone
    // would fail the test.
    constexpr int kReadTimeoutMs = 5000;
    constexpr int kExchangeMs = 300;
    const auto endlessLines = [] { return std::string("220-still welcoming you\r\n"); };
    // Hands out one character a call and starts over after the last, so the line that would end
    // the greeting, "220 " with a space, never comes.
    const auto trickle = [text = std::string("220-Welcome\r\n"), at = std::size_t(0)]() mutable {
        return std::string(1, text[at++ % text.size()]);
    };
    struct Case {
        const char* what;
        // Creates one of the two servers and returns its port; the other pointer stays null.
        std::function<int(std::unique_ptr<HostileFtpServer>&, std::unique_ptr<FakeFtpServer>&)> start;
    };
    const Case cases[] = {
        {"endless multi-line greeting",
         [&](auto& hostile, auto&) {
             hostile = std::make_unique<HostileFtpServer>(endlessLines, std::chrono::milliseconds(1));
             return hostile->port;
         }},
        {"greeting trickled a byte at a time",
         [&](auto& hostile, auto&) {
             hostile = std::make_unique<HostileFtpServer>(trickle, std::chrono::milliseconds(20));
             return hostile->port;
         }},
        {"listing trickled a byte at a time",
         [&](auto&, auto& fake) {
             // 306 bytes at 20 ms each take over six seconds, so the deadline falls inside the
             // listing, after a login that went through normally.
             fake = std::make_unique<FakeFtpServer>(std::string(300, 'x') + ".dll\r\n", std::chrono::milliseconds(20));
             return fake->port;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the client, so the client is destroyed first and the server's destructor
        // does not wait on a connection it still holds.
        std::unique_ptr<HostileFtpServer> hostile;
        std::unique_ptr<FakeFtpServer> fake;
        const int port = c.start(hostile, fake);
        FtpClient client(kReadTimeoutMs, kExchangeMs);
        std::vector<FtpFileEntry> files;
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(client.list({"127.0.0.1", port, "kivotv", "right"}, "/www/kivotv", ".dll", files));
        const auto took = std::chrono::steady_clock::now() - started;
        // Far below both the read time-out and the servers' six seconds.
        EXPECT_LT(took, std::chrono::milliseconds(3000));
        // A listing cut short yields no files at all, not the part received.
        EXPECT_TRUE(files.empty());
    }
}

TEST(FtpClientTest, RepliesAreReadFromBytesInAnyPieces)
{
    // Only "220 Ready now" ends the first reply: the indented line does not begin with the code,
    // and 220-x has a dash. The reply's text is that of its last line. The second reply ends in a
    // bare line feed, which must do as well.
    const std::string replies = "220-Welcome\r\n 220 not the end\r\n220-x\r\n220 Ready now\r\n331 Password\n";
    // Whole, and split at every byte: the same two replies.
    for (std::size_t split = 0; split <= replies.size(); ++split) {
        SCOPED_TRACE(split);
        FtpReplyParser parser;
        std::vector<FtpReplyParser::Reply> got;
        for (std::string_view piece : {std::string_view(replies).substr(0, split), std::string_view(replies).substr(split)}) {
            // feed() stops at the end of a reply and reports in used how much it took, so the rest
            // of the piece is fed again for the next reply. The empty piece at either end of the
            // split range is skipped.
            while (!piece.empty()) {
                std::size_t used = 0;
                const FtpReplyParser::State state = parser.feed(piece, used);
                ASSERT_NE(state, FtpReplyParser::State::Bad);
                ASSERT_LE(used, piece.size());
                piece.remove_prefix(used);
                if (state == FtpReplyParser::State::Done)
                    got.push_back(parser.reply());
            }
        }
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].code, 220);
        EXPECT_EQ(got[0].text, "Ready now");
        EXPECT_EQ(got[1].code, 331);
        EXPECT_EQ(got[1].text, "Password");
    }

    std::string manyLines = "230-In\r\n";
    // The lines in between alone reach the maximum; the opening and closing ones take the reply
    // over it.
    for (std::size_t i = 0; i < FtpReplyParser::kMaxLines; ++i)
        manyLines += " more\r\n";
    manyLines += "230 End\r\n";
    const std::pair<const char*, std::string> bad[] = {
        {"no code", "Hello\r\n"},
        {"signed code", "-12 x\r\n"},
        {"short line", "22\r\n"},
        {"line over the cap", "220 " + std::string(FtpReplyParser::kMaxLineBytes, 'x')},
        {"too many lines", manyLines},
    };
    for (const auto& [what, bytes] : bad) {
        SCOPED_TRACE(what);
        FtpReplyParser parser;
        std::size_t used = 0;
        EXPECT_EQ(parser.feed(bytes, used), FtpReplyParser::State::Bad);
        // Bad is final; even a well-formed reply does not bring the parser back.
        EXPECT_EQ(parser.feed("220 Ok\r\n", used), FtpReplyParser::State::Bad) << "stays bad";
    }
}

TEST(FtpClientTest, PassiveRepliesAndListingsAreReadFromTheirText)
{
    // In a 227 reply the last two numbers make the port, 4 * 256 + 1 = 1025. Refused are port 0, a
    // number over 255, a missing number and a port over 65535, as is a good-looking text under a
    // code other than 227 or 229.
    const std::tuple<int, const char*, std::optional<int>> passive[] = {
        {227, "Entering Passive Mode (10,9,8,7,4,1)", 1025},
        {227, "Entering Passive Mode (10,9,8,7,0,0)", std::nullopt},
        {227, "(10,9,8,7,256,1)", std::nullopt},
        {227, "(10,9,8,7,4)", std::nullopt},
        {227, "no numbers", std::nullopt},
        {229, "Entering Extended Passive Mode (|||6446|)", 6446},
        {229, "(|||70000|)", std::nullopt},
        {229, "(||||)", std::nullopt},
        {200, "(10,9,8,7,4,1)", std::nullopt},
    };
    for (const auto& [code, text, port] : passive)
        EXPECT_EQ(FtpText::passivePort(code, text), port) << text;

    // Lines may end with or without a carriage return, and the last needs no line end. The name
    // with a control character is dropped, while a bare ".dll" counts as a match.
    EXPECT_EQ(FtpText::listingNames("a.dll\r\nb.txt\nsub/C.DLL\n\x01x.dll\n.dll\nd.dll", ".dll", 10),
              (std::vector<std::string>{"a.dll", "C.DLL", ".dll", "d.dll"}));
    // The last argument caps the number of names; the first ones in the listing are kept.
    EXPECT_EQ(FtpText::listingNames("a.dll\nb.dll\nc.dll\n", ".dll", 2), (std::vector<std::string>{"a.dll", "b.dll"}));
    EXPECT_EQ(FtpText::size("4096"), 4096u);
    EXPECT_EQ(FtpText::size("big"), std::nullopt);
}

} // namespace
