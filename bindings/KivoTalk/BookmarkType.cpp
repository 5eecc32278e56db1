/*
 * Binds the bookmark's three optional strings to their field names, in a table built once and
 * reached through Data::schema().
 */
#include "bindings/KivoTalk/BookmarkType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& BookmarkType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<BookmarkType>("bookmark",
        detail::field("path", &BookmarkType::path),
        detail::field("name", &BookmarkType::name),
        detail::field("description", &BookmarkType::description));
    return table;
}

} // namespace KivoTalk
