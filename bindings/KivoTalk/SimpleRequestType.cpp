/*
 * Ties the twenty members of SimpleRequestType to the names they have in a simpleRequest, so that
 * the generic schema code can handle a request without knowing its kinds. The table holds names
 * and pointers to members, no request data, so one table serves all objects of the class.
 */
#include "bindings/KivoTalk/SimpleRequestType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& SimpleRequestType::fieldTable()
{
    // Built by the first call, and only once even when threads race for it, as the language
    // guarantees for a local static; later calls return a reference to the same table. The names
    // are plain strings, so renaming a member does not change them.
    static const detail::Schema table = detail::Schema::make<SimpleRequestType>("simpleRequest",
        detail::field("icon", &SimpleRequestType::icon),
        detail::field("lineup", &SimpleRequestType::lineup),
        detail::field("lineupDetail", &SimpleRequestType::lineupDetail),
        detail::field("newAccount", &SimpleRequestType::newAccount),
        detail::field("startSession", &SimpleRequestType::startSession),
        detail::field("smsServiceConfig", &SimpleRequestType::smsServiceConfig),
        detail::field("smsRegistration", &SimpleRequestType::smsRegistration),
        detail::field("findResource", &SimpleRequestType::findResource),
        detail::field("breakTimerConfig", &SimpleRequestType::breakTimerConfig),
        detail::field("endSession", &SimpleRequestType::endSession),
        detail::field("authorization", &SimpleRequestType::authorization),
        detail::field("proxyConfig", &SimpleRequestType::proxyConfig),
        detail::field("interactionSchedule", &SimpleRequestType::interactionSchedule),
        detail::field("webPurchaseModel", &SimpleRequestType::webPurchaseModel),
        detail::field("enumSubscriptions", &SimpleRequestType::enumSubscriptions),
        detail::field("subscribe", &SimpleRequestType::subscribe),
        detail::field("unsubscribe", &SimpleRequestType::unsubscribe),
        detail::field("upgrade", &SimpleRequestType::upgrade),
        detail::field("graphicsStream", &SimpleRequestType::graphicsStream),
        detail::field("interaction", &SimpleRequestType::interaction));
    return table;
}

} // namespace KivoTalk
