/*
 * Gives the schema code the version field of an upgradeServiceRequest, the type behind
 * SimpleRequestType's upgrade slot.
 */
#include "bindings/KivoTalk/UpgradeServiceRequestType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& UpgradeServiceRequestType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<UpgradeServiceRequestType>("upgradeServiceRequest",
        detail::field("version", &UpgradeServiceRequestType::version));
    return table;
}

} // namespace KivoTalk
