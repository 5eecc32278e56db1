/*
 * Ties the log's single list of events to its field name, in a table built on first use.
 */
#include "bindings/KivoTalk/ClientLogType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& ClientLogType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<ClientLogType>("clientLog",
        detail::field("events", &ClientLogType::events));
    return table;
}

} // namespace KivoTalk
