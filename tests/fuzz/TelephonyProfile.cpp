// A telephony profile file.
#include "platform/device/TelephonyProfile.h"

// Hands the input as text to the profile parser and discards the result without checking it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    plat::TelephonyProfile profile;
    std::string why;
    (void)plat::TelephonyProfile::parse(std::string_view(reinterpret_cast<const char*>(data), size), profile, why);
    return 0;
}
