// The name listing an FTP server sends on the data connection.
#include "Framework/updater/FtpClient.h"
#include "Framework/updater/FtpText.h"
#include "Framework/updater/Updater.h"
#include "tests/fuzz/FuzzCheck.h"

#include <string_view>

// Extracts names from the input under the updater's own pattern and entry cap, then checks what
// comes out.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view listing(reinterpret_cast<const char*>(data), size);
    const auto names = FtpText::listingNames(listing, Updater::kPattern, FtpClient::kMaxEntries);
    // Exactly kMaxEntries names still pass; one more aborts.
    fuzz::check(names.size() <= FtpClient::kMaxEntries, "more names than the cap");
    // An empty result passes; a name such as "a/b" aborts, since the slash makes it a path.
    for (const std::string& name : names)
        fuzz::check(!name.empty() && !FtpText::hasControl(name) && name.find('/') == std::string::npos,
                    "a listed name is empty, holds a control character or a path");
    return 0;
}
