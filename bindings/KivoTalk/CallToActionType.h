#pragma once

#include "bindings/KivoTalk/Data.h"
#include "bindings/KivoTalk/OfferType.h"
#include "bindings/KivoTalk/ScheduledEventType.h"

namespace KivoTalk {

// An event offering a set of offers.
class CallToActionType : public Data<CallToActionType, ScheduledEventType> {
public:
    static constexpr int TypeId = 10;
    static const detail::Schema& fieldTable();

    List<OfferType> offers;

    bool operator==(const CallToActionType&) const = default;
};

} // namespace KivoTalk
