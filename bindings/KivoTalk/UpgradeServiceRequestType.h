#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// Asks whether a newer client exists.
class UpgradeServiceRequestType : public Data<UpgradeServiceRequestType> {
public:
    static constexpr int TypeId = 110;
    static const detail::Schema& fieldTable();

    std::optional<std::string> version; // the installed version

    bool operator==(const UpgradeServiceRequestType&) const = default;
};

} // namespace KivoTalk
