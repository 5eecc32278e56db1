#include "platform/shell/UrlOpener.h"

#include "platform/shell/RecordingUrlLauncher.h"

#include <atomic>
#include <cctype>

namespace plat {

namespace {
RecordingUrlLauncher g_recording;
std::atomic<UrlLauncher*> g_launcher{nullptr};

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}
} // namespace

bool UrlOpener::isAllowed(std::string_view url)
{
    std::size_t rest = 0;
    if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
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
