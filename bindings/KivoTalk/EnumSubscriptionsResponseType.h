/*
 * Wraps a list of subscriptions as a protocol object of its own, with its own type id.
 */
#pragma once

#include "bindings/KivoTalk/Data.h"
#include "bindings/KivoTalk/SubscriptionType.h"

namespace KivoTalk {

// The packages the subscriber holds.
class EnumSubscriptionsResponseType : public Data<EnumSubscriptionsResponseType> {
public:
    // Object::equals compares this id before attempting the cast to this type.
    static constexpr int TypeId = 23;
    static const detail::Schema& fieldTable();

    List<SubscriptionType> subscriptions;

    bool operator==(const EnumSubscriptionsResponseType&) const = default;
};

} // namespace KivoTalk
