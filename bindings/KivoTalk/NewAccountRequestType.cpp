/*
 * Gives the members of the account creation request their protocol names, under the tag
 * newAccountRequest. All nine are optional strings, filled in by the code that makes the request.
 */
#include "bindings/KivoTalk/NewAccountRequestType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& NewAccountRequestType::fieldTable()
{
    // Each signature follows the text whose name it extends. All members have the same type, so a
    // pointer paired with the wrong name would still compile and bind one value to another's name.
    static const detail::Schema table = detail::Schema::make<NewAccountRequestType>("newAccountRequest",
        detail::field("vendorUserId", &NewAccountRequestType::vendorUserId),
        detail::field("vendorUserIdSignature", &NewAccountRequestType::vendorUserIdSignature),
        detail::field("extra", &NewAccountRequestType::extra),
        detail::field("extraSignature", &NewAccountRequestType::extraSignature),
        detail::field("vid", &NewAccountRequestType::vid),
        detail::field("device", &NewAccountRequestType::device),
        detail::field("ipk", &NewAccountRequestType::ipk),
        detail::field("releaseId", &NewAccountRequestType::releaseId),
        detail::field("version", &NewAccountRequestType::version));
    return table;
}

} // namespace KivoTalk
