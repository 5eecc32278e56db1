/*
 * Names a user and the purchase models asked about.
 */
#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// Asks for web purchase models.
class WebPurchaseModelRequestType : public Data<WebPurchaseModelRequestType> {
public:
    static constexpr int TypeId = 120;
    static const detail::Schema& fieldTable();

    std::optional<std::string> userId;
    // A list and not an optional, so there is no separate absent state as with userId.
    StringList models;

    bool operator==(const WebPurchaseModelRequestType&) const = default;
};

} // namespace KivoTalk
