/*
 * Maps a usage-log record to the tag logEvent. The table lists the six texts in the order the
 * class declares them, which is the record order, so a change to one sequence has to be made in
 * both.
 */
#include "bindings/KivoTalk/LogEventType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& LogEventType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<LogEventType>("logEvent",
        detail::field("time", &LogEventType::time),
        detail::field("type", &LogEventType::type),
        detail::field("source", &LogEventType::source),
        detail::field("category", &LogEventType::category),
        detail::field("name", &LogEventType::name),
        detail::field("message", &LogEventType::message));
    return table;
}

} // namespace KivoTalk
