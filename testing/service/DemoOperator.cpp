#include "testing/service/DemoOperator.h"

#include "bindings/KivoTalk/SimpleRequestType.h"
#include "bindings/KivoTalk/SimpleResponseType.h"
#include "testing/service/DemoGuide.h"
#include "testing/service/TestService.h"

namespace testservice {

DemoOperator::DemoOperator(Settings settings)
    : m_settings(std::move(settings))
    , m_state(std::make_shared<State>())
{
}

std::size_t DemoOperator::accountCount() const
{
    std::lock_guard guard(m_state->lock);
    return m_state->accounts.size();
}

void DemoOperator::install(TestService& service)
{
    using Request = KivoTalk::SimpleRequestType;
    auto state = m_state;
    const Settings settings = m_settings;

    service.setAnswer(RequestKind::StartSession, [state](const Request&, const RecordedBatch&) {
        KivoTalk::SimpleResponseType a = emptyAnswer(RequestKind::StartSession);
        std::lock_guard guard(state->lock);
        a.startSession->sessionId = "demo-session-" + std::to_string(++state->sessions);
        return a;
    });

    service.setAnswer(RequestKind::Authorization, [settings](const Request&, const RecordedBatch&) {
        KivoTalk::SimpleResponseType a = emptyAnswer(RequestKind::Authorization);
        if (settings.refusalCode) {
            a.authorization.reset();
            auto& e = a.exception.emplace();
            e.code = settings.refusalCode;
            e.message = settings.refusalMessage;
        }
        return a;
    });

    service.setAnswer(RequestKind::NewAccount, [state](const Request& request, const RecordedBatch&) {
        KivoTalk::SimpleResponseType a = emptyAnswer(RequestKind::NewAccount);
        const std::string vendorUser = request.newAccount->vendorUserId.value_or("");
        std::lock_guard guard(state->lock);
        auto [it, made] = state->accounts.try_emplace(vendorUser, "");
        if (made)
            it->second = std::to_string(state->accounts.size());
        a.newAccount->userId = "demo-user-" + it->second;
        a.newAccount->customerId = "demo-customer-" + it->second;
        return a;
    });

    service.setAnswer(RequestKind::Upgrade, [settings](const Request&, const RecordedBatch&) {
        KivoTalk::SimpleResponseType a = emptyAnswer(RequestKind::Upgrade);
        a.upgrade->upgradeAvailable = settings.upgrade != Upgrade::None;
        a.upgrade->mandatory = settings.upgrade == Upgrade::Mandatory;
        if (settings.upgrade != Upgrade::None) {
            a.upgrade->url = settings.upgradeUrl;
            a.upgrade->message = settings.upgradeMessage;
        }
        return a;
    });

    service.setAnswer(RequestKind::BreakTimer, [settings](const Request&, const RecordedBatch&) {
        KivoTalk::SimpleResponseType a = emptyAnswer(RequestKind::BreakTimer);
        a.breakTimerConfig->warningInterval = settings.breakWarningSeconds;
        a.breakTimerConfig->shutdownInterval = settings.breakShutdownSeconds;
        return a;
    });

    // The channel guide: menu, lineups, programs, icons, packages and subscriptions.
    DemoGuide(m_settings.guide).install(service);
}

} // namespace testservice
