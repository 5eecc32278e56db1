/*
 * Adds an optional icon id to a scheduled event; the event part comes from the base class.
 */
#pragma once

#include "bindings/KivoTalk/Data.h"
#include "bindings/KivoTalk/ScheduledEventType.h"

namespace KivoTalk {

// An event showing a banner icon.
class FeatureBannerAdType : public Data<FeatureBannerAdType, ScheduledEventType> {
public:
    static constexpr int TypeId = 28;
    static const detail::Schema& fieldTable();

    std::optional<int> iconId;

    // Includes the event part, so banners with equal icons can still differ.
    bool operator==(const FeatureBannerAdType&) const = default;
};

} // namespace KivoTalk
