#pragma once

#include "Framework/updater/FtpLister.h"

#include <cstddef>

// A small FTP client over TCP: login, change of directory, a passive-mode
// name listing and the size of each listed file. The data connection goes to
// the control connection's peer whatever address the server's passive reply
// names. Host names are letters, digits, dots and hyphens; logins and file
// names with control characters are refused, so nothing from outside can
// add a command. Blocking: every connect, read and write has a time-out
// (`timeoutMs`), and the whole exchange of one list() a deadline
// (`exchangeMs`) after which it fails, however the server trickles. The host
// name look-up is bounded by the system resolver's own time-outs only.
class FtpClient : public FtpLister {
public:
    static constexpr std::size_t kMaxListingBytes = 1 << 20;
    static constexpr std::size_t kMaxEntries = 4096;

    explicit FtpClient(int timeoutMs = 15000, int exchangeMs = 60000) : timeoutMs(timeoutMs), exchangeMs(exchangeMs)
    {
    }

    bool list(const Login& login, const std::string& directory, const std::string& suffix,
              std::vector<FtpFileEntry>& out) override;

    static bool isValidHost(const std::string& host);

private:
    int timeoutMs;
    int exchangeMs;
};
