/*
 * Binds the icon specification and the user id, both optional strings, to their field names.
 */
#include "bindings/KivoTalk/IconRequestType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& IconRequestType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<IconRequestType>("iconRequest",
        detail::field("iconSpec", &IconRequestType::iconSpec),
        detail::field("userId", &IconRequestType::userId));
    return table;
}

} // namespace KivoTalk
