/*
 * Supplies a table that has an element name and no fields, since the request carries no data
 * beyond its type.
 */
#include "bindings/KivoTalk/BreakTimerConfigRequestType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& BreakTimerConfigRequestType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<BreakTimerConfigRequestType>("breakTimerConfigRequest");
    return table;
}

} // namespace KivoTalk
