#pragma once

#include <optional>
#include <string_view>

namespace plat {

// The steps of the telephony simulation that can be told to fail.
enum class TelephonyStep {
    Initialize,         // start the telephony service
    NegotiateVersion,   // agree an API version with a line device
    DeviceCaps,         // read a line device's name
    OpenLine,           // open the cellular line
    NegotiateExtension, // agree the cellular extension version
    GeneralInfo,        // serial number
    CurrentOperator,    // operator long and numeric names
    SystemType,         // network system type bits
    AddressCaps,        // the line's address (the phone number)
    ConnectionStatus,   // descriptions of the data connections
};

// The names used in the profile file ("initialize", "negotiateVersion", ...).
std::string_view telephonyStepName(TelephonyStep step);
std::optional<TelephonyStep> telephonyStepFromName(std::string_view name);

} // namespace plat
