// A request batch, as the test service reads it.
#include "bindings/KivoTalk/KivotalkRequestType.h"
#include "tests/fuzz/DocumentRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::readWriteRead<KivoTalk::KivotalkRequestType>(data, size);
    return 0;
}
