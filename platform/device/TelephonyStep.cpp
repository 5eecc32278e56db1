/*
 * Translates steps to their profile names and back by searching one table in both directions, so
 * the two can't disagree.
 */
#include "platform/device/TelephonyStep.h"

#include <array>
#include <utility>

namespace plat {

namespace {

// A new step needs a row here and a larger array size. Without a row its name comes back empty and
// a profile can't list it.
constexpr std::array<std::pair<TelephonyStep, std::string_view>, 10> kNames{{
    {TelephonyStep::Initialize, "initialize"},
    {TelephonyStep::NegotiateVersion, "negotiateVersion"},
    {TelephonyStep::DeviceCaps, "deviceCaps"},
    {TelephonyStep::OpenLine, "openLine"},
    {TelephonyStep::NegotiateExtension, "negotiateExtension"},
    {TelephonyStep::GeneralInfo, "generalInfo"},
    {TelephonyStep::CurrentOperator, "currentOperator"},
    {TelephonyStep::SystemType, "systemType"},
    {TelephonyStep::AddressCaps, "addressCaps"},
    {TelephonyStep::ConnectionStatus, "connectionStatus"},
}};

} // namespace

std::string_view telephonyStepName(TelephonyStep step)
{
    for (const auto& [s, name] : kNames) {
        if (s == step)
            return name;
    }
    return {};
}

std::optional<TelephonyStep> telephonyStepFromName(std::string_view name)
{
    for (const auto& [s, n] : kNames) {
        if (n == name)
            return s;
    }
    return std::nullopt;
}

} // namespace plat
