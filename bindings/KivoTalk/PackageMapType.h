#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// A premium package of a lineup.
class PackageMapType : public Data<PackageMapType> {
public:
    static constexpr int TypeId = 80;
    static const detail::Schema& fieldTable();

    std::optional<std::string> name;
    std::optional<std::string> displayName;
    std::optional<std::string> description;
    std::optional<std::string> channelIds; // decimal ids joined by ","
    std::optional<int> previewChannelId; // 0 for none

    bool operator==(const PackageMapType&) const = default;
};

} // namespace KivoTalk
