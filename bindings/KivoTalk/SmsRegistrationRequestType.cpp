/*
 * Gives the schema code the one field of an smsRegistrationRequest, through a table made on the
 * first call.
 */
#include "bindings/KivoTalk/SmsRegistrationRequestType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& SmsRegistrationRequestType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<SmsRegistrationRequestType>("smsRegistrationRequest",
        detail::field("registered", &SmsRegistrationRequestType::registered));
    return table;
}

} // namespace KivoTalk
