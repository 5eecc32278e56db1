/*
 * Describes a request with one optional string, the user id, in a table created once and returned
 * by reference.
 */
#include "bindings/KivoTalk/EnumSubscriptionsRequestType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& EnumSubscriptionsRequestType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<EnumSubscriptionsRequestType>("enumSubscriptionsRequest",
        detail::field("userId", &EnumSubscriptionsRequestType::userId));
    return table;
}

} // namespace KivoTalk
