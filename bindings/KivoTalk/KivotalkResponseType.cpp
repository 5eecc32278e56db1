/*
 * Describes the batch answer: the value to echo, a batch-wide exception and the list of single
 * responses, bound to their field names.
 */
#include "bindings/KivoTalk/KivotalkResponseType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& KivotalkResponseType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<KivotalkResponseType>("kivotalkResponse",
        detail::field("echoValue", &KivotalkResponseType::echoValue),
        detail::field("exception", &KivotalkResponseType::exception),
        detail::field("responses", &KivotalkResponseType::responses));
    return table;
}

} // namespace KivoTalk
