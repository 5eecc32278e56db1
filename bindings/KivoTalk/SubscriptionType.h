#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// A package the subscriber holds.
class SubscriptionType : public Data<SubscriptionType> {
public:
    static constexpr int TypeId = 100;
    static const detail::Schema& fieldTable();

    std::optional<std::string> package; // package name

    bool operator==(const SubscriptionType&) const = default;
};

} // namespace KivoTalk
