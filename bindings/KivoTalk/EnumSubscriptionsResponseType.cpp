/*
 * Describes the answer's single field, a list of subscription objects, and gives Data::schema()
 * the table for it.
 */
#include "bindings/KivoTalk/EnumSubscriptionsResponseType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& EnumSubscriptionsResponseType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<EnumSubscriptionsResponseType>("enumSubscriptionsResponse",
        detail::field("subscriptions", &EnumSubscriptionsResponseType::subscriptions));
    return table;
}

} // namespace KivoTalk
