/*
 * Carries the ids answered for a new account; either may be absent, so test each one before
 * reading it.
 */
#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// The new service account.
class NewAccountResponseType : public Data<NewAccountResponseType> {
public:
    static constexpr int TypeId = 71;
    static const detail::Schema& fieldTable();

    std::optional<std::string> userId;
    std::optional<std::string> customerId;

    bool operator==(const NewAccountResponseType&) const = default;
};

} // namespace KivoTalk
