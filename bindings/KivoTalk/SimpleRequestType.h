/*
 * Holds one request as a row of slots, one for each kind, of which the sender fills one. The class
 * does not check this itself: code that fills a request must keep to one slot, and code that reads
 * one finds the kind by looking for the slot that is present. The table from fieldTable leads the
 * schema code to the same slots, so a new kind needs both a member here and an entry there.
 */
#pragma once

#include "bindings/KivoTalk/AuthorizationRequestType.h"
#include "bindings/KivoTalk/BreakTimerConfigRequestType.h"
#include "bindings/KivoTalk/Data.h"
#include "bindings/KivoTalk/EnumSubscriptionsRequestType.h"
#include "bindings/KivoTalk/FindResourceRequestType.h"
#include "bindings/KivoTalk/GraphicsStreamRequestType.h"
#include "bindings/KivoTalk/IconRequestType.h"
#include "bindings/KivoTalk/InteractionRequestType.h"
#include "bindings/KivoTalk/InteractionScheduleRequestType.h"
#include "bindings/KivoTalk/LineupDetailRequestType.h"
#include "bindings/KivoTalk/LineupRequestType.h"
#include "bindings/KivoTalk/NewAccountRequestType.h"
#include "bindings/KivoTalk/ProxyConfigRequestType.h"
#include "bindings/KivoTalk/SmsRegistrationRequestType.h"
#include "bindings/KivoTalk/SmsServiceConfigRequestType.h"
#include "bindings/KivoTalk/SubscribeRequestType.h"
#include "bindings/KivoTalk/UnsubscribeRequestType.h"
#include "bindings/KivoTalk/UpgradeServiceRequestType.h"
#include "bindings/KivoTalk/WebPurchaseModelRequestType.h"

namespace KivoTalk {

// One request of a batch: exactly one member, the one of its kind, is present.
// startSession and endSession are texts (empty when sent).
class SimpleRequestType : public Data<SimpleRequestType> {
public:
    static constexpr int TypeId = 88;
    static const detail::Schema& fieldTable();

    Owned<IconRequestType> icon;
    Owned<LineupRequestType> lineup;
    Owned<LineupDetailRequestType> lineupDetail;
    Owned<NewAccountRequestType> newAccount;
    // Presence is what counts here, not length: an engaged optional with empty text is a request,
    // while std::nullopt means that this kind was not asked for.
    std::optional<std::string> startSession;
    Owned<SmsServiceConfigRequestType> smsServiceConfig;
    Owned<SmsRegistrationRequestType> smsRegistration;
    Owned<FindResourceRequestType> findResource;
    Owned<BreakTimerConfigRequestType> breakTimerConfig;
    std::optional<std::string> endSession;
    Owned<AuthorizationRequestType> authorization;
    Owned<ProxyConfigRequestType> proxyConfig;
    Owned<InteractionScheduleRequestType> interactionSchedule;
    Owned<WebPurchaseModelRequestType> webPurchaseModel;
    Owned<EnumSubscriptionsRequestType> enumSubscriptions;
    Owned<SubscribeRequestType> subscribe;
    Owned<UnsubscribeRequestType> unsubscribe;
    // The slot is named upgrade in the table, while the type's own table is named
    // upgradeServiceRequest.
    Owned<UpgradeServiceRequestType> upgrade;
    Owned<GraphicsStreamRequestType> graphicsStream;
    Owned<InteractionRequestType> interaction;

    // Defaulted, so a member added above joins the comparison by itself.
    bool operator==(const SimpleRequestType&) const = default;
};

} // namespace KivoTalk
