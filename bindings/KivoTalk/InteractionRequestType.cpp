/*
 * Describes a request whose whole content is one nested query object, which has a field table of
 * its own.
 */
#include "bindings/KivoTalk/InteractionRequestType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& InteractionRequestType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<InteractionRequestType>("interactionRequest",
        detail::field("query", &InteractionRequestType::query));
    return table;
}

} // namespace KivoTalk
