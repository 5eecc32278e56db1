/*
 * Ties a schedule entry to the tag program. No end time is stored; it follows from the other two,
 * so start 1000 with duration 1800 ends at 2800.
 */
#include "bindings/KivoTalk/ProgramType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& ProgramType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<ProgramType>("program",
        detail::field("title", &ProgramType::title),
        detail::field("description", &ProgramType::description),
        detail::field("start", &ProgramType::start),
        detail::field("duration", &ProgramType::duration));
    return table;
}

} // namespace KivoTalk
