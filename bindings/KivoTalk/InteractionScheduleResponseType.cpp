/*
 * Describes an answer holding a list of schedules, each of which has its own field table.
 */
#include "bindings/KivoTalk/InteractionScheduleResponseType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& InteractionScheduleResponseType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<InteractionScheduleResponseType>("interactionScheduleResponse",
        detail::field("schedules", &InteractionScheduleResponseType::schedules));
    return table;
}

} // namespace KivoTalk
