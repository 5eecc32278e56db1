#pragma once

#include <string_view>

namespace KivoTalk {
class SimpleRequestType;
class SimpleResponseType;
}

namespace testservice {

// The kinds of request a batch carries, numbered as the client numbers them.
enum class RequestKind : int {
    Unknown = -1, // no member set
    Icon = 0,
    Lineup = 1,
    LineupDetail = 2,
    NewAccount = 4,
    StartSession = 6,
    SmsServiceConfig = 7,
    SmsRegistration = 8,
    FindResource = 11,
    BreakTimer = 15,
    EndSession = 16,
    Authorization = 18,
    ProxyConfig = 19,
    InteractionSchedule = 21,
    WebPurchaseModel = 22,
    EnumSubscriptions = 23,
    Subscribe = 24,
    Unsubscribe = 25,
    Upgrade = 26,
    GraphicsStream = 28,
    Interaction = 29,
};

// The kind of the first member set, in member order.
RequestKind kindOf(const KivoTalk::SimpleRequestType& request);
// A short name for messages: "start session", "icon", ...; "unknown" otherwise.
std::string_view kindName(RequestKind kind);
// An answer element with only the member of `kind` set, empty; an element
// with nothing set for Unknown.
KivoTalk::SimpleResponseType emptyAnswer(RequestKind kind);

} // namespace testservice
