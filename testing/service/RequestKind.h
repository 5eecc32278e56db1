#pragma once

#include "Framework/service/ServiceRequestKind.h"

#include <string_view>

namespace KivoTalk {
class SimpleRequestType;
class SimpleResponseType;
}

namespace testservice {

// The kinds of request a batch carries: the client's own numbering.
using RequestKind = ::ServiceRequestKind;
// A request element with no member set.
inline constexpr RequestKind kNoKind = static_cast<RequestKind>(-1);

// The kind of the first member set, in member order.
RequestKind kindOf(const KivoTalk::SimpleRequestType& request);
// The kind's name text for messages: "start session", "icon", ...; "unknown"
// for a number without one.
std::string_view kindName(RequestKind kind);
// An answer element with only the member of `kind` set, empty; an element
// with nothing set for kNoKind and kinds without an answer member.
KivoTalk::SimpleResponseType emptyAnswer(RequestKind kind);

} // namespace testservice
