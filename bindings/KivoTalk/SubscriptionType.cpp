/*
 * Gives the schema code the one field of a subscription, the package name, through a shared table.
 */
#include "bindings/KivoTalk/SubscriptionType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& SubscriptionType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<SubscriptionType>("subscription",
        detail::field("package", &SubscriptionType::package));
    return table;
}

} // namespace KivoTalk
