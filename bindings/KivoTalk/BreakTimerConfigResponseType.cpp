/*
 * Maps the two break-timer intervals to their field names.
 */
#include "bindings/KivoTalk/BreakTimerConfigResponseType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& BreakTimerConfigResponseType::fieldTable()
{
    // The strings are independent of the member names, so renaming a member in C++ leaves the name
    // in the table unchanged.
    static const detail::Schema table = detail::Schema::make<BreakTimerConfigResponseType>("breakTimerConfigResponse",
        detail::field("warningInterval", &BreakTimerConfigResponseType::warningInterval),
        detail::field("shutdownInterval", &BreakTimerConfigResponseType::shutdownInterval));
    return table;
}

} // namespace KivoTalk
