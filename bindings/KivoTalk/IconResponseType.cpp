/*
 * Describes the answer's single field, a list of icon objects, in a once-built table.
 */
#include "bindings/KivoTalk/IconResponseType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& IconResponseType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<IconResponseType>("iconResponse",
        detail::field("icons", &IconResponseType::icons));
    return table;
}

} // namespace KivoTalk
