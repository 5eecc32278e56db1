#pragma once

#include "testing/service/RequestKind.h"

#include <cstddef>

namespace KivoTalk {
class SimpleRequestType;
class SimpleResponseType;
}

namespace testservice {

// What the service answers for a kind nobody scripted: a plausible success
// ("session-<serial>", "user-<serial>"/"customer-<serial>", no upgrade,
// break timer 7200 s / 300 s, empty lists and texts), and for a request of
// no known kind an exception with code -1.
KivoTalk::SimpleResponseType basicAnswer(RequestKind kind, const KivoTalk::SimpleRequestType& request,
                                         std::size_t serial);

} // namespace testservice
