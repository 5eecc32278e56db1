/*
 * Answers a version query with two flags and two texts, each of them optional.
 */
#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// Whether a newer client exists.
class UpgradeServiceResponseType : public Data<UpgradeServiceResponseType> {
public:
    static constexpr int TypeId = 111;
    static const detail::Schema& fieldTable();

    // Check for presence before reading the value: an absent flag is not the same as false.
    std::optional<bool> upgradeAvailable;
    std::optional<bool> mandatory;
    std::optional<std::string> url;
    std::optional<std::string> message;

    bool operator==(const UpgradeServiceResponseType&) const = default;
};

} // namespace KivoTalk
