/*
 * Gives the schema code the fields of an unsubscribeRequest, which have the same names and order
 * as those of subscribeRequest.
 */
#include "bindings/KivoTalk/UnsubscribeRequestType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& UnsubscribeRequestType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<UnsubscribeRequestType>("unsubscribeRequest",
        detail::field("userId", &UnsubscribeRequestType::userId),
        detail::field("package", &UnsubscribeRequestType::package));
    return table;
}

} // namespace KivoTalk
