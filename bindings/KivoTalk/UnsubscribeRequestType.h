/*
 * Names a user and the package to cancel, with the same two members as SubscribeRequestType but a
 * TypeId of its own.
 */
#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// Cancels a package.
class UnsubscribeRequestType : public Data<UnsubscribeRequestType> {
public:
    static constexpr int TypeId = 108;
    static const detail::Schema& fieldTable();

    std::optional<std::string> userId;
    std::optional<std::string> package; // package name

    bool operator==(const UnsubscribeRequestType&) const = default;
};

} // namespace KivoTalk
