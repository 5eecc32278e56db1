#pragma once

#include "Framework/updater/FtpFileEntry.h"

#include <string>
#include <vector>

// Lists the files of one directory of an FTP server.
class FtpLister {
public:
    struct Login {
        std::string host;
        int port = 21;
        std::string user;
        std::string password; // never logged
    };

    virtual ~FtpLister() = default;
    // The files of `directory` whose names end in `suffix` (case ignored).
    // False when the server cannot be reached, refuses the login or the
    // directory, or the listing fails.
    virtual bool list(const Login& login, const std::string& directory, const std::string& suffix,
                      std::vector<FtpFileEntry>& out) = 0;
};
