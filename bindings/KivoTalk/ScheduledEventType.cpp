/*
 * Registers the timing of an event under the tag scheduledEvent; one that starts at 600 and lasts
 * 60 seconds ends at 660.
 */
#include "bindings/KivoTalk/ScheduledEventType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& ScheduledEventType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<ScheduledEventType>("scheduledEvent",
        detail::field("start", &ScheduledEventType::start),
        detail::field("duration", &ScheduledEventType::duration));
    return table;
}

} // namespace KivoTalk
