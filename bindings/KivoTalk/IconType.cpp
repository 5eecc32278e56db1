/*
 * Describes an icon by id, version and content, where the content is a ByteArray and so may hold
 * zero bytes.
 */
#include "bindings/KivoTalk/IconType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& IconType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<IconType>("icon",
        detail::field("iconId", &IconType::iconId),
        detail::field("version", &IconType::version),
        detail::field("content", &IconType::content));
    return table;
}

} // namespace KivoTalk
