#include "Framework/updater/FtpClient.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

int listenOnLoopback(int& port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, 4);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    port = ntohs(a.sin_port);
    return fd;
}

void say(int fd, const std::string& text) { ::send(fd, text.data(), text.size(), MSG_NOSIGNAL); }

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
    explicit FakeFtpServer(std::string listing) : listing(std::move(listing))
    {
        listener = listenOnLoopback(port);
        worker = std::thread([this] { serve(); });
    }
    ~FakeFtpServer() { finish(); }
    // Waits for the session to end; the commands it received.
    const std::vector<std::string>& finish()
    {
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
                data = listenOnLoopback(dataPort);
                say(c, "227 Entering Passive Mode (10,9,8,7," + std::to_string(dataPort / 256) + "," +
                           std::to_string(dataPort % 256) + ")\r\n");
            } else if (verb == "NLST") {
                const int d = ::accept(data, nullptr, nullptr);
                say(c, "150 Here\r\n");
                say(d, listing);
                ::close(d);
                ::close(data);
                say(c, "226 Done\r\n");
            } else if (verb == "SIZE") {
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
    int listener = -1;
    int data = -1;
    std::thread worker;
};

TEST(FtpClientTest, ListsMatchingFilesWithTheirSizesThroughThePeerAddress)
{
    FakeFtpServer server("Player_v_1_0_1.dll\r\nreadme.txt\r\nsub/Screens_v_1_5_20.DLL\r\n");
    FtpClient client(5000);
    std::vector<FtpFileEntry> files;
    ASSERT_TRUE(client.list({"127.0.0.1", server.port, "kivotv", "right"}, "/www/kivotv", ".dll", files));
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].name, "Player_v_1_0_1.dll");
    EXPECT_EQ(files[0].size, 4096u);
    EXPECT_EQ(files[1].name, "Screens_v_1_5_20.DLL");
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
        EXPECT_EQ(server.finish().size(), 2u); // nothing after the refused password
    }
    FtpClient client(1000);
    std::vector<FtpFileEntry> files;
    EXPECT_FALSE(client.list({"host name", 21, "u", "p"}, "/www/kivotv", ".dll", files));
    EXPECT_FALSE(client.list({"localhost", 21, "u\r\nDELE x", "p"}, "/www/kivotv", ".dll", files));
    EXPECT_FALSE(client.list({"", 21, "u", "p"}, "/www/kivotv", ".dll", files));
    EXPECT_TRUE(FtpClient::isValidHost("ftp.example-1.net"));
}

} // namespace
