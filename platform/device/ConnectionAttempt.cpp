/*
 * Maps attempt outcomes to fixed lower-case names and back; the way back compares with
 * connectionAttemptName, so each spelling stands in one place.
 */
#include "platform/device/ConnectionAttempt.h"

namespace plat {

std::string_view connectionAttemptName(ConnectionAttempt attempt)
{
    switch (attempt) {
    case ConnectionAttempt::Connected: return "connected";
    case ConnectionAttempt::Timeout: return "timeout";
    case ConnectionAttempt::Unavailable: return "unavailable";
    }
    return "";
}

std::optional<ConnectionAttempt> connectionAttemptFromName(std::string_view name)
{
    // A new enumerator must join this list, or its name gives nullopt.
    for (ConnectionAttempt a : {ConnectionAttempt::Connected, ConnectionAttempt::Timeout, ConnectionAttempt::Unavailable}) {
        if (connectionAttemptName(a) == name)
            return a;
    }
    return std::nullopt;
}

} // namespace plat
