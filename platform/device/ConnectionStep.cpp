/*
 * Maps the failable steps to their profile names and back; the reverse lookup compares with the
 * forward one, so a new step needs both a case and a place in the loop's list.
 */
#include "platform/device/ConnectionStep.h"

namespace plat {

std::string_view connectionStepName(ConnectionStep step)
{
    switch (step) {
    case ConnectionStep::Enumerate: return "enumerate";
    case ConnectionStep::Establish: return "establish";
    case ConnectionStep::Release: return "release";
    }
    return "";
}

std::optional<ConnectionStep> connectionStepFromName(std::string_view name)
{
    for (ConnectionStep step : {ConnectionStep::Enumerate, ConnectionStep::Establish, ConnectionStep::Release}) {
        if (connectionStepName(step) == name)
            return step;
    }
    return std::nullopt;
}

} // namespace plat
