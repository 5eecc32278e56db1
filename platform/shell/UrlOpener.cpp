/*
 * Screens an address before handing it on: open() refuses what isAllowed() rejects and otherwise
 * passes a copy to launcher(), which is the installed launcher or the static recording one. The
 * installed pointer is atomic, so it can be swapped while another thread opens an address, but the
 * object behind it must outlive such calls.
 */
#include "platform/shell/UrlOpener.h"

#include "platform/core/AsciiText.h"
#include "platform/shell/RecordingUrlLauncher.h"

#include <atomic>

namespace plat {

namespace {
RecordingUrlLauncher g_recording;
std::atomic<UrlLauncher*> g_launcher{nullptr};

} // namespace

bool UrlOpener::isAllowed(std::string_view url)
{
    std::size_t rest = 0;
    if (AsciiText::startsWithNoCase(url, "https://"))
        rest = 8;
    else if (AsciiText::startsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F)
            return false;
    }
    // A host must follow (an optional user part ends with '@').
    std::string_view authority = url.substr(rest);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (auto at = authority.rfind('@'); at != std::string_view::npos)
        authority = authority.substr(at + 1);
    return !authority.empty() && authority.front() != ':';
}

bool UrlOpener::open(std::string_view url)
{
    if (!isAllowed(url))
        return false;
    return launcher().launch(std::string(url));
}

void UrlOpener::setLauncher(UrlLauncher* launcher) { g_launcher.store(launcher); }

UrlLauncher& UrlOpener::launcher()
{
    UrlLauncher* l = g_launcher.load();
    return l ? *l : g_recording;
}

} // namespace plat
