/*
 * Runs one directory listing as a fixed FTP conversation: greeting, login, directory, binary type,
 * passive port, names, then a size query per name. FtpControl sends a command and waits for its
 * reply; a reply left unread would be taken for the answer to the next command. One deadline
 * object covers both connections, and whenever list returns false, out is empty.
 */
#include "Framework/updater/FtpClient.h"

#include "Framework/updater/FtpReplyParser.h"
#include "Framework/updater/FtpText.h"

#include "platform/net/TcpDeadline.h"
#include "platform/net/TcpStream.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

namespace {

using plat::TcpDeadline;
using plat::TcpStatus;
using plat::TcpStream;

// The control connection: commands out, replies (the last line's code and text) in.
class FtpControl {
public:
    // Keeps a reference to the deadline, which must outlive this object.
    FtpControl(TcpStream s, const TcpDeadline& deadline) : stream(std::move(s)), deadline(deadline) {}

    using Reply = FtpReplyParser::Reply;

    std::optional<Reply> read()
    {
        for (;;) {
            if (!pending.empty()) {
                std::size_t used = 0;
                const FtpReplyParser::State state = parser.feed(pending, used);
                // Bytes after a finished reply stay here and are parsed first by the next read.
                pending.erase(0, used);
                if (state == FtpReplyParser::State::Done)
                    return parser.reply();
                if (state == FtpReplyParser::State::Bad)
                    return std::nullopt;
            }
            // The parser asks for more only after taking in every byte, so nothing unparsed is
            // lost here.
            pending.clear();
            if (stream.read(pending, 1024, deadline) != TcpStatus::Ok)
                return std::nullopt;
        }
    }

    std::optional<Reply> command(const std::string& text)
    {
        if (stream.write(text + "\r\n", deadline) != TcpStatus::Ok)
            return std::nullopt;
        return read();
    }

    const TcpStream& connection() const { return stream; }

private:
    TcpStream stream;
    const TcpDeadline& deadline;
    FtpReplyParser parser;
    std::string pending; // received, not yet parsed
};

// A missing reply counts as a wrong code, so callers test for both at once.
bool isCode(const std::optional<FtpControl::Reply>& reply, int low, int high)
{
    return reply && reply->code >= low && reply->code <= high;
}

} // namespace

bool FtpClient::isValidHost(const std::string& host)
{
    if (host.empty() || host.size() > 253 || host.front() == '-' || host.front() == '.')
        return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
    });
}

bool FtpClient::list(const Login& login, const std::string& directory, const std::string& suffix,
                     std::vector<FtpFileEntry>& out)
{
    out.clear();
    if (!isValidHost(login.host) || login.port <= 0 || login.port > 65535 || FtpText::hasControl(login.user) ||
        FtpText::hasControl(login.password) || FtpText::hasControl(directory))
        return false;
    const TcpDeadline deadline(timeoutMs, exchangeMs);

    TcpStream socket;
    if (socket.connect(login.host, login.port, deadline) != TcpStatus::Ok)
        return false;
    // Asked before the socket is moved into control below.
    const bool v6 = socket.peerIsV6();

    FtpControl control(std::move(socket), deadline);
    if (!isCode(control.read(), 220, 220))
        return false;
    auto reply = control.command("USER " + login.user);
    // A 2xx reply to USER means no password is wanted, and PASS is skipped.
    if (isCode(reply, 331, 332))
        reply = control.command("PASS " + login.password);
    if (!isCode(reply, 200, 299))
        return false;
    if (!isCode(control.command("CWD " + directory), 200, 299))
        return false;
    if (!isCode(control.command("TYPE I"), 200, 299))
        return false;

    // A PASV reply can carry only an IPv4 address, so an IPv6 peer is asked with EPSV, which names
    // just a port; the codes are 227 and 229.
    auto passive = control.command(v6 ? "EPSV" : "PASV");
    if (!isCode(passive, v6 ? 229 : 227, v6 ? 229 : 227))
        return false;
    const std::optional<int> dataPort = FtpText::passivePort(passive->code, passive->text);
    if (!dataPort)
        return false;
    TcpStream data;
    if (data.connectToPeerOf(control.connection(), *dataPort, deadline) != TcpStatus::Ok)
        return false;
    if (!isCode(control.command("NLST"), 125, 150))
        return false;
    std::string listing;
    for (;;) {
        const TcpStatus status = data.read(listing, 4096, deadline);
        // The server marks the end of the listing by closing the data connection.
        if (status == TcpStatus::Closed)
            break;
        if (status != TcpStatus::Ok)
            return false;
        if (listing.size() > kMaxListingBytes)
            return false;
    }
    data.close();
    // This reply tells a complete listing from one cut short, and must be read before the first
    // SIZE is sent.
    if (!isCode(control.read(), 200, 299))
        return false;

    for (std::string& name : FtpText::listingNames(listing, suffix, kMaxEntries))
        out.push_back({std::move(name), 0});
    for (FtpFileEntry& entry : out) {
        auto size = control.command("SIZE " + entry.name);
        // A refused SIZE leaves the entry at 0 and the loop goes on; getting no valid reply at all
        // fails the whole list.
        if (isCode(size, 213, 213)) {
            if (const auto value = FtpText::size(size->text))
                entry.size = *value;
        } else if (!size) {
            out.clear();
            return false;
        }
    }
    // The outcome is ignored, since the list is already complete.
    control.command("QUIT");
    return true;
}
