#include "testing/service/BasicAnswers.h"

#include "bindings/KivoTalk/SimpleRequestType.h"
#include "bindings/KivoTalk/SimpleResponseType.h"

#include <string>

namespace testservice {

KivoTalk::SimpleResponseType basicAnswer(RequestKind kind, const KivoTalk::SimpleRequestType&, std::size_t serial)
{
    KivoTalk::SimpleResponseType a = emptyAnswer(kind);
    if (kind == kNoKind) {
        auto& e = a.exception.emplace();
        e.code = -1;
        e.message = "unknown request";
        return a;
    }
    const std::string n = std::to_string(serial);
    switch (kind) {
    case RequestKind::StartSession:
        a.startSession->sessionId = "session-" + n;
        break;
    case RequestKind::NewAccount:
        a.newAccount->userId = "user-" + n;
        a.newAccount->customerId = "customer-" + n;
        break;
    case RequestKind::Upgrade:
        a.upgrade->upgradeAvailable = false;
        a.upgrade->mandatory = false;
        break;
    case RequestKind::BreakTimer:
        a.breakTimerConfig->warningInterval = 7200;
        a.breakTimerConfig->shutdownInterval = 300;
        break;
    default:
        break;
    }
    return a;
}

} // namespace testservice
