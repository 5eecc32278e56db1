// A connection profile file.
#include "platform/device/ConnectionProfile.h"

// Parses the input and drops the result, so a refused profile passes as an accepted one does.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    plat::ConnectionProfile profile;
    std::string why;
    (void)plat::ConnectionProfile::parse(std::string_view(reinterpret_cast<const char*>(data), size), profile, why);
    return 0;
}
