/*
 * Gives the schema code the user text and the list of models of a webPurchaseModelRequest, through
 * one shared table.
 */
#include "bindings/KivoTalk/WebPurchaseModelRequestType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& WebPurchaseModelRequestType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<WebPurchaseModelRequestType>("webPurchaseModelRequest",
        detail::field("userId", &WebPurchaseModelRequestType::userId),
        detail::field("models", &WebPurchaseModelRequestType::models));
    return table;
}

} // namespace KivoTalk
