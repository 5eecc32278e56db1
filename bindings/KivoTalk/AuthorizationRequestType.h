#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// Authorizes the device and subscriber at start-up.
class AuthorizationRequestType : public Data<AuthorizationRequestType> {
public:
    static constexpr int TypeId = 3;
    static const detail::Schema& fieldTable();

    std::optional<std::string> vid;
    std::optional<std::string> vendorUserId;
    std::optional<std::string> token;

    bool operator==(const AuthorizationRequestType&) const = default;
};

} // namespace KivoTalk
