/*
 * Binds a stream's address and lifetime to their field names, for generic code that reaches them
 * through schema().
 */
#include "bindings/KivoTalk/ContentType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& ContentType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<ContentType>("content",
        detail::field("url", &ContentType::url),
        detail::field("lifetime", &ContentType::lifetime));
    return table;
}

} // namespace KivoTalk
