/*
 * Gives the schema code the single field of a startSessionResponse, through a table built on first
 * use.
 */
#include "bindings/KivoTalk/StartSessionResponseType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& StartSessionResponseType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<StartSessionResponseType>("startSessionResponse",
        detail::field("sessionId", &StartSessionResponseType::sessionId));
    return table;
}

} // namespace KivoTalk
