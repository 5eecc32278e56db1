/*
 * Describes a schedule request: the channel, a start time with a window length, the user and an
 * options number.
 */
#include "bindings/KivoTalk/InteractionScheduleRequestType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& InteractionScheduleRequestType::fieldTable()
{
    // start is a point in time and window a length: 1000 and 600 describe the span from 1000 to
    // 1600.
    static const detail::Schema table = detail::Schema::make<InteractionScheduleRequestType>("interactionScheduleRequest",
        detail::field("channelId", &InteractionScheduleRequestType::channelId),
        detail::field("start", &InteractionScheduleRequestType::start),
        detail::field("window", &InteractionScheduleRequestType::window),
        detail::field("userId", &InteractionScheduleRequestType::userId),
        detail::field("options", &InteractionScheduleRequestType::options));
    return table;
}

} // namespace KivoTalk
