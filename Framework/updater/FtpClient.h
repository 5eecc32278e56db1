#pragma once

#include "Framework/updater/FtpLister.h"

#include <cstddef>

// A small FTP client over TCP: login, change of directory, a passive-mode
// name listing and the size of each listed file. The data connection goes to
// the control connection's peer whatever address the server's passive reply
// names. Host names are letters, digits, dots and hyphens; logins and file
// names with control characters are refused, so nothing from outside can
// add a command. Blocking, with a time-out on every read and write.
class FtpClient : public FtpLister {
public:
    static constexpr std::size_t kMaxListingBytes = 1 << 20;
    static constexpr std::size_t kMaxEntries = 4096;

    explicit FtpClient(int timeoutMs = 15000) : timeoutMs(timeoutMs) {}

    bool list(const Login& login, const std::string& directory, const std::string& suffix,
              std::vector<FtpFileEntry>& out) override;

    static bool isValidHost(const std::string& host);

private:
    int timeoutMs;
};
