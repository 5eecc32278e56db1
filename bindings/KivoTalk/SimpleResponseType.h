/*
 * Holds the answer to one request, with a slot for failure beside one slot for each kind of
 * request. Nothing in the class ties the slots together, so a reader should look at exception
 * before it looks for the slot of the kind it asked for.
 */
#pragma once

#include "bindings/KivoTalk/BreakTimerConfigResponseType.h"
#include "bindings/KivoTalk/Data.h"
#include "bindings/KivoTalk/EnumSubscriptionsResponseType.h"
#include "bindings/KivoTalk/ExceptionType.h"
#include "bindings/KivoTalk/IconResponseType.h"
#include "bindings/KivoTalk/InteractionResponseType.h"
#include "bindings/KivoTalk/InteractionScheduleResponseType.h"
#include "bindings/KivoTalk/LineupDetailResponseType.h"
#include "bindings/KivoTalk/LineupFolderType.h"
#include "bindings/KivoTalk/NewAccountResponseType.h"
#include "bindings/KivoTalk/StartSessionResponseType.h"
#include "bindings/KivoTalk/UpgradeServiceResponseType.h"

namespace KivoTalk {

// The answer to one request: an exception, or the member of its kind.
// Kinds whose answer carries nothing the client reads have a text member
// (the service's result text, possibly empty).
class SimpleResponseType : public Data<SimpleResponseType> {
public:
    static constexpr int TypeId = 89;
    static const detail::Schema& fieldTable();

    Owned<ExceptionType> exception;
    Owned<IconResponseType> icon;
    // The answer to a lineup request is a LineupFolderType, not a type named after the request as
    // with lineupDetail.
    Owned<LineupFolderType> lineup;
    Owned<LineupDetailResponseType> lineupDetail;
    Owned<NewAccountResponseType> newAccount;
    // An object here, though the request's startSession is only text: the answer has a session id
    // to carry.
    Owned<StartSessionResponseType> startSession;
    // Empty text still counts as an answer, so test has_value() and not the string's length.
    std::optional<std::string> smsServiceConfig;
    std::optional<std::string> smsRegistration;
    std::optional<std::string> findResource;
    Owned<BreakTimerConfigResponseType> breakTimerConfig;
    std::optional<std::string> endSession;
    std::optional<std::string> authorization;
    std::optional<std::string> proxyConfig;
    Owned<InteractionScheduleResponseType> interactionSchedule;
    std::optional<std::string> webPurchaseModel;
    Owned<EnumSubscriptionsResponseType> enumSubscriptions;
    std::optional<std::string> subscribe;
    std::optional<std::string> unsubscribe;
    Owned<UpgradeServiceResponseType> upgrade;
    std::optional<std::string> graphicsStream;
    Owned<InteractionResponseType> interaction;

    bool operator==(const SimpleResponseType&) const = default;
};

} // namespace KivoTalk
