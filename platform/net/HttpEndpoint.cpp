/*
 * Checks host text against a character set and builds the scheme, host and port part of a URL.
 * origin() copies the host as it stands, without running the check itself.
 */
#include "platform/net/HttpEndpoint.h"

#include <cctype>

namespace plat {

bool HttpEndpoint::isValidHost(std::string_view host)
{
    if (host.empty() || host.size() > 253)
        return false;
    if (host.front() == '[') {
        // "[::]" is the shortest text that passes; "[:]" has three characters and fails.
        if (host.size() < 4 || host.back() != ']')
            return false;
        for (char c : host.substr(1, host.size() - 2)) {
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
                return false;
        }
        return true;
    }
    for (char c : host) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.' && c != '_')
            return false;
    }
    return true;
}

std::string HttpEndpoint::origin() const
{
    std::string text = secure ? "https://" : "http://";
    text += host;
    if (port != 0) {
        text += ':';
        text += std::to_string(port);
    }
    return text;
}

} // namespace plat
