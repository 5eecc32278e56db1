/*
 * Translates between the optional members of request and answer elements and the kind numbers the
 * service keys its answers by. kindOf() reduces a request to its kind, and emptyAnswer() turns a
 * kind into an answer element with the matching member set. Both list the same twenty kinds, so a
 * kind added to one needs its line in the other.
 */
#include "testing/service/RequestKind.h"

#include "bindings/KivoTalk/SimpleRequestType.h"
#include "bindings/KivoTalk/SimpleResponseType.h"

namespace testservice {

// The checks run from top to bottom and the first hit wins: a request with both icon and
// endSession set counts as Icon. Reordering the lines changes the result for such requests.
RequestKind kindOf(const KivoTalk::SimpleRequestType& r)
{
    if (r.icon) return RequestKind::Icon;
    if (r.lineup) return RequestKind::Lineup;
    if (r.lineupDetail) return RequestKind::LineupDetail;
    if (r.newAccount) return RequestKind::NewAccount;
    if (r.startSession) return RequestKind::StartSession;
    if (r.smsServiceConfig) return RequestKind::SmsServiceConfig;
    if (r.smsRegistration) return RequestKind::SmsRegistration;
    if (r.findResource) return RequestKind::FindResource;
    if (r.breakTimerConfig) return RequestKind::BreakTimer;
    if (r.endSession) return RequestKind::EndSession;
    if (r.authorization) return RequestKind::Authorization;
    if (r.proxyConfig) return RequestKind::ProxyConfig;
    if (r.interactionSchedule) return RequestKind::InteractionSchedule;
    if (r.webPurchaseModel) return RequestKind::WebPurchaseModel;
    if (r.enumSubscriptions) return RequestKind::EnumSubscriptions;
    if (r.subscribe) return RequestKind::Subscribe;
    if (r.unsubscribe) return RequestKind::Unsubscribe;
    if (r.upgrade) return RequestKind::Upgrade;
    if (r.graphicsStream) return RequestKind::Graphics;
    if (r.interaction) return RequestKind::Interaction;
    return kNoKind;
}

std::string_view kindName(RequestKind kind)
{
    const std::string_view name = serviceRequestKindText(toNumber(kind));
    // The result is never empty, so a message always has a word to show.
    return name.empty() ? "unknown" : name;
}

KivoTalk::SimpleResponseType emptyAnswer(RequestKind kind)
{
    KivoTalk::SimpleResponseType a;
    switch (kind) {
    case RequestKind::Icon: a.icon.emplace(); break;
    case RequestKind::Lineup: a.lineup.emplace(); break;
    case RequestKind::LineupDetail: a.lineupDetail.emplace(); break;
    case RequestKind::NewAccount: a.newAccount.emplace(); break;
    case RequestKind::StartSession: a.startSession.emplace(); break;
    // Assigning an empty string sets a text member without content, which differs from leaving it
    // unset. Structured members get the same effect from emplace(), which default-constructs them.
    case RequestKind::SmsServiceConfig: a.smsServiceConfig = ""; break;
    case RequestKind::SmsRegistration: a.smsRegistration = ""; break;
    case RequestKind::FindResource: a.findResource = ""; break;
    case RequestKind::BreakTimer: a.breakTimerConfig.emplace(); break;
    case RequestKind::EndSession: a.endSession = ""; break;
    case RequestKind::Authorization: a.authorization = ""; break;
    case RequestKind::ProxyConfig: a.proxyConfig = ""; break;
    case RequestKind::InteractionSchedule: a.interactionSchedule.emplace(); break;
    case RequestKind::WebPurchaseModel: a.webPurchaseModel = ""; break;
    case RequestKind::EnumSubscriptions: a.enumSubscriptions.emplace(); break;
    case RequestKind::Subscribe: a.subscribe = ""; break;
    case RequestKind::Unsubscribe: a.unsubscribe = ""; break;
    case RequestKind::Upgrade: a.upgrade.emplace(); break;
    case RequestKind::Graphics: a.graphicsStream = ""; break;
    case RequestKind::Interaction: a.interaction.emplace(); break;
    // kNoKind and numbers outside the list end here, with the element left as constructed.
    default: break;
    }
    return a;
}

} // namespace testservice
