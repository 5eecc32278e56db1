/*
 * Describes a graphics request: which graphic, for which user, and the size, orientation and
 * colour depth wanted.
 */
#include "bindings/KivoTalk/GraphicsStreamRequestType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& GraphicsStreamRequestType::fieldTable()
{
    // The rows follow the members' order in the header, with landscape between width and height;
    // keep names and pointers paired when adding one.
    static const detail::Schema table = detail::Schema::make<GraphicsStreamRequestType>("graphicsStreamRequest",
        detail::field("graphicsId", &GraphicsStreamRequestType::graphicsId),
        detail::field("userId", &GraphicsStreamRequestType::userId),
        detail::field("width", &GraphicsStreamRequestType::width),
        detail::field("landscape", &GraphicsStreamRequestType::landscape),
        detail::field("height", &GraphicsStreamRequestType::height),
        detail::field("colorDepth", &GraphicsStreamRequestType::colorDepth));
    return table;
}

} // namespace KivoTalk
