/*
 * Binds the list of merchandise offers to its field name, in a table built once on first use.
 */
#include "bindings/KivoTalk/InteractionResponseType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& InteractionResponseType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<InteractionResponseType>("interactionResponse",
        detail::field("offers", &InteractionResponseType::offers));
    return table;
}

} // namespace KivoTalk
