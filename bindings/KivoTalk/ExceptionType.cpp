/*
 * Binds the failure's code and message to their field names, each of which can be absent on its
 * own.
 */
#include "bindings/KivoTalk/ExceptionType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& ExceptionType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<ExceptionType>("exception",
        detail::field("code", &ExceptionType::code),
        detail::field("message", &ExceptionType::message));
    return table;
}

} // namespace KivoTalk
