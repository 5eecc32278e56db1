/*
 * Builds the field table for the authorization request, which Data::schema() hands out. Three
 * optional strings are bound by member pointer to their names in the table.
 */
#include "bindings/KivoTalk/AuthorizationRequestType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& AuthorizationRequestType::fieldTable()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // until the program's static objects are destroyed.
    static const detail::Schema table = detail::Schema::make<AuthorizationRequestType>("authorizationRequest",
        detail::field("vid", &AuthorizationRequestType::vid),
        detail::field("vendorUserId", &AuthorizationRequestType::vendorUserId),
        detail::field("token", &AuthorizationRequestType::token));
    return table;
}

} // namespace KivoTalk
