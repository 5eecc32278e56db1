/*
 * Gives the schema code the two flags of an smsServiceConfigRequest, each under its own name, so
 * that either can be present without the other.
 */
#include "bindings/KivoTalk/SmsServiceConfigRequestType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& SmsServiceConfigRequestType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<SmsServiceConfigRequestType>("smsServiceConfigRequest",
        detail::field("serviceEnabled", &SmsServiceConfigRequestType::serviceEnabled),
        detail::field("notificationsEnabled", &SmsServiceConfigRequestType::notificationsEnabled));
    return table;
}

} // namespace KivoTalk
