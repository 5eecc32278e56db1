/*
 * Names a user and the package to buy; either text can be absent, and the class does not check for
 * it.
 */
#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// Buys a package.
class SubscribeRequestType : public Data<SubscribeRequestType> {
public:
    static constexpr int TypeId = 99;
    static const detail::Schema& fieldTable();

    std::optional<std::string> userId;
    std::optional<std::string> package; // package name

    bool operator==(const SubscribeRequestType&) const = default;
};

} // namespace KivoTalk
