/*
 * Supplies a table without fields, under the name "channel" instead of one matching the class.
 */
#include "bindings/KivoTalk/LineupChannelType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& LineupChannelType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<LineupChannelType>("channel");
    return table;
}

} // namespace KivoTalk
