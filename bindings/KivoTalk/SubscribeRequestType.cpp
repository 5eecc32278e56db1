/*
 * Gives the schema code the user and package fields of a subscribeRequest, through one table that
 * is built on first use.
 */
#include "bindings/KivoTalk/SubscribeRequestType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& SubscribeRequestType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<SubscribeRequestType>("subscribeRequest",
        detail::field("userId", &SubscribeRequestType::userId),
        detail::field("package", &SubscribeRequestType::package));
    return table;
}

} // namespace KivoTalk
