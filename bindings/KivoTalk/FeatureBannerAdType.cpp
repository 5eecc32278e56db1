/*
 * Describes the icon id that a banner event adds; the fields of ScheduledEventType are not
 * repeated here.
 */
#include "bindings/KivoTalk/FeatureBannerAdType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& FeatureBannerAdType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<FeatureBannerAdType>("featureBannerAd",
        detail::field("iconId", &FeatureBannerAdType::iconId));
    return table;
}

} // namespace KivoTalk
