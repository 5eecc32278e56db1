/*
 * Describes the batch document that wraps single requests: identifiers, the echoed value, one
 * nested client log and the list of requests.
 */
#include "bindings/KivoTalk/KivotalkRequestType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& KivotalkRequestType::fieldTable()
{
    // clientLog and requests hold nested objects, while the first three fields are plain strings.
    static const detail::Schema table = detail::Schema::make<KivotalkRequestType>("kivotalkRequest",
        detail::field("sessionId", &KivotalkRequestType::sessionId),
        detail::field("userId", &KivotalkRequestType::userId),
        detail::field("echoValue", &KivotalkRequestType::echoValue),
        detail::field("clientLog", &KivotalkRequestType::clientLog),
        detail::field("requests", &KivotalkRequestType::requests));
    return table;
}

} // namespace KivoTalk
