/*
 * Registers the two ids of a newly created account under the tag newAccountResponse. Both are kept
 * as text and not as numbers.
 */
#include "bindings/KivoTalk/NewAccountResponseType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& NewAccountResponseType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<NewAccountResponseType>("newAccountResponse",
        detail::field("userId", &NewAccountResponseType::userId),
        detail::field("customerId", &NewAccountResponseType::customerId));
    return table;
}

} // namespace KivoTalk
