// A device profile file; what reads is written as text again and must read
// back the same.
#include "platform/device/DeviceProfile.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const plat::DeviceProfile profile =
        plat::DeviceProfile::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string text = profile.toText();
    fuzz::check(plat::DeviceProfile::parse(text).toText() == text, "a written profile reads as another");
    (void)profile.oemName();
    (void)profile.model();
    return 0;
}
