/*
 * Turns an outcome into a short text through one switch; the views point at string literals, so
 * they stay valid for the whole run of the program.
 */
#include "platform/net/HttpResult.h"

namespace plat {

std::string_view httpOutcomeName(HttpOutcome outcome)
{
    switch (outcome) {
    case HttpOutcome::Ok: return "ok";
    case HttpOutcome::InvalidRequest: return "invalid request";
    case HttpOutcome::ConnectFailed: return "connect failed";
    case HttpOutcome::TimedOut: return "timed out";
    case HttpOutcome::TlsFailed: return "TLS failed";
    case HttpOutcome::BadStatus: return "bad status";
    case HttpOutcome::NoLength: return "no length";
    case HttpOutcome::ZeroLength: return "zero length";
    case HttpOutcome::WrongLength: return "wrong length";
    case HttpOutcome::TooLarge: return "too large";
    case HttpOutcome::ConnectionLost: return "connection lost";
    case HttpOutcome::Stopped: return "stopped";
    case HttpOutcome::Cancelled: return "cancelled";
    case HttpOutcome::Failed: return "failed";
    }
    // Reached only by a value without a case above; as the switch has no default, compilers can
    // warn when a new enumerator is left out.
    return "unknown";
}

} // namespace plat
