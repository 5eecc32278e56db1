#pragma once

#include "Framework/updater/FtpLister.h"
#include "Framework/updater/UpdateInfo.h"
#include "Framework/updater/UpdateItem.h"

#include <memory>
#include <vector>

// Compares the component versions recorded in the registry with the
// component libraries offered in a directory of the update server, and
// reports those out of date. It downloads nothing. Static members only; UI
// thread.
class Updater {
public:
    using Progress = void (*)(UpdateInfo* info);

    static constexpr const char* kVersionsKey = "Software\\KivoTV\\Versions";
    static constexpr const char* kDirectory = "/www/kivotv";
    static constexpr const char* kPattern = ".dll";
    static constexpr const char* kDefaultUser = "kivotv";

    // False for a null or invalid name (letters and digits only) and when a
    // registry step fails.
    static bool setVersion(const wchar_t* component, unsigned long major, unsigned long minor, unsigned long build);
    // The outputs are 0 first; values read before a failure stay.
    static bool getVersion(const wchar_t* component, unsigned long& major, unsigned long& minor,
                           unsigned long& build);
    // Lists the server's components (settings UpdaterHost, UpdaterUser,
    // UpdaterPassword) and compares each with the installed version. With
    // checkOnly the listing stops at the first component out of date;
    // otherwise every one is put in `items` (emptied first) and reported to
    // `progress` (when given). True when any component is out of date.
    static bool update(bool checkOnly, Progress progress);

    // Null restores the FTP client.
    static void setLister(std::unique_ptr<FtpLister> lister);

    static std::vector<UpdateItem> items;

private:
    static std::unique_ptr<FtpLister> lister;
};
