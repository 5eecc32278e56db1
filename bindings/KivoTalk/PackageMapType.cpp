/*
 * Describes a premium package under the tag packageMap. channelIds is one joined text, such as
 * "12,15" for two channels, so code that needs single ids has to split it, while previewChannelId
 * is a plain number.
 */
#include "bindings/KivoTalk/PackageMapType.h"

#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk {

const detail::Schema& PackageMapType::fieldTable()
{
    static const detail::Schema table = detail::Schema::make<PackageMapType>("packageMap",
        detail::field("name", &PackageMapType::name),
        detail::field("displayName", &PackageMapType::displayName),
        detail::field("description", &PackageMapType::description),
        detail::field("channelIds", &PackageMapType::channelIds),
        detail::field("previewChannelId", &PackageMapType::previewChannelId));
    return table;
}

} // namespace KivoTalk
