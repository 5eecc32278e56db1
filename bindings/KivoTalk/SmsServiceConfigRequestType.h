/*
 * Carries two independent switches, for the service and for its notifications.
 */
#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// Switches the SMS service.
class SmsServiceConfigRequestType : public Data<SmsServiceConfigRequestType> {
public:
    static constexpr int TypeId = 93;
    static const detail::Schema& fieldTable();

    // An absent flag differs from one that is present and false.
    std::optional<bool> serviceEnabled;
    std::optional<bool> notificationsEnabled;

    bool operator==(const SmsServiceConfigRequestType&) const = default;
};

} // namespace KivoTalk
