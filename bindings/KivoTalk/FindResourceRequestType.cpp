/*
 * Pairs the resource name and the exact-match flag with their field names, in a table shared by
 * all instances of the request.
 */
#include "bindings/KivoTalk/FindResourceRequestType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& FindResourceRequestType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<FindResourceRequestType>("findResourceRequest",
        detail::field("name", &FindResourceRequestType::name),
        detail::field("exactMatch", &FindResourceRequestType::exactMatch));
    return table;
}

} // namespace KivoTalk
