/*
 * Marshals objects to text and wraps element text in whole request or answer documents for tests
 * to read back.
 */
#include "tests/bindings/Fixtures.h"

namespace fixtures {

std::string marshalled(const KivoTalk::Object& document)
{
    KivoTalk::ByteArray bytes;
    KivoTalk::ByteArrayWriter writer(bytes);
    // Bytes written before a refusal are dropped here, so a caller gets no partial text.
    if (!KivoTalk::Marshaller(writer).marshall(document))
        return {};
    return bytes.toString();
}

std::string requestDocument(std::string_view requests)
{
    return std::string(declaration) + "<kivotalkRequest><requests>" + std::string(requests) + "</requests></kivotalkRequest>";
}

std::string responseDocument(std::string_view responses)
{
    return std::string(declaration) + "<kivotalkResponse><responses>" + std::string(responses) + "</responses></kivotalkResponse>";
}

} // namespace fixtures
