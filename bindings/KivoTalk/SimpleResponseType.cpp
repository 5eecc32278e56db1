/*
 * Ties the members of SimpleResponseType to their names in a simpleResponse: the exception first,
 * then the same twenty kind names, in the same order, as SimpleRequestType uses. A request and its
 * answer can thus be matched by field name, although the types of the two members often differ.
 */
#include "bindings/KivoTalk/SimpleResponseType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& SimpleResponseType::fieldTable()
{
    // The pointers to members carry the type of each slot, so a kind can change from text to an
    // object in the header while its line here stays the same. The table is made once, on the
    // first call, and lives until the program ends.
    static const detail::Schema table = detail::Schema::make<SimpleResponseType>("simpleResponse",
        detail::field("exception", &SimpleResponseType::exception),
        detail::field("icon", &SimpleResponseType::icon),
        detail::field("lineup", &SimpleResponseType::lineup),
        detail::field("lineupDetail", &SimpleResponseType::lineupDetail),
        detail::field("newAccount", &SimpleResponseType::newAccount),
        detail::field("startSession", &SimpleResponseType::startSession),
        detail::field("smsServiceConfig", &SimpleResponseType::smsServiceConfig),
        detail::field("smsRegistration", &SimpleResponseType::smsRegistration),
        detail::field("findResource", &SimpleResponseType::findResource),
        detail::field("breakTimerConfig", &SimpleResponseType::breakTimerConfig),
        detail::field("endSession", &SimpleResponseType::endSession),
        detail::field("authorization", &SimpleResponseType::authorization),
        detail::field("proxyConfig", &SimpleResponseType::proxyConfig),
        detail::field("interactionSchedule", &SimpleResponseType::interactionSchedule),
        detail::field("webPurchaseModel", &SimpleResponseType::webPurchaseModel),
        detail::field("enumSubscriptions", &SimpleResponseType::enumSubscriptions),
        detail::field("subscribe", &SimpleResponseType::subscribe),
        detail::field("unsubscribe", &SimpleResponseType::unsubscribe),
        detail::field("upgrade", &SimpleResponseType::upgrade),
        detail::field("graphicsStream", &SimpleResponseType::graphicsStream),
        detail::field("interaction", &SimpleResponseType::interaction));
    return table;
}

} // namespace KivoTalk
