// An answer batch from the service, as the client reads it.
#include "bindings/KivoTalk/KivotalkResponseType.h"
#include "tests/fuzz/DocumentRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::readWriteRead<KivoTalk::KivotalkResponseType>(data, size);
    return 0;
}
