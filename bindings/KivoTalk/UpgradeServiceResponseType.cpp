/*
 * Gives the schema code the four fields of an upgradeServiceResponse, two flags and two texts,
 * through one table that the first call builds and later calls share.
 */
#include "bindings/KivoTalk/UpgradeServiceResponseType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& UpgradeServiceResponseType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<UpgradeServiceResponseType>("upgradeServiceResponse",
        detail::field("upgradeAvailable", &UpgradeServiceResponseType::upgradeAvailable),
        detail::field("mandatory", &UpgradeServiceResponseType::mandatory),
        detail::field("url", &UpgradeServiceResponseType::url),
        detail::field("message", &UpgradeServiceResponseType::message));
    return table;
}

} // namespace KivoTalk
