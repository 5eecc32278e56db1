/*
 * Carries one flag that selects between registering and unregistering.
 */
#pragma once

#include "bindings/KivoTalk/Data.h"

namespace KivoTalk {

// Registers or unregisters for SMS.
class SmsRegistrationRequestType : public Data<SmsRegistrationRequestType> {
public:
    static constexpr int TypeId = 92;
    static const detail::Schema& fieldTable();

    // Has three states: testing the optional itself tells only whether the flag was given, not its
    // value.
    std::optional<bool> registered;

    bool operator==(const SmsRegistrationRequestType&) const = default;
};

} // namespace KivoTalk
