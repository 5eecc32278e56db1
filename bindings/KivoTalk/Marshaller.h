#pragma once

#include "bindings/KivoTalk/Writer.h"

namespace KivoTalk {

class KivotalkRequestType;
class KivotalkResponseType;
class Object;

// Writes a protocol document as one UTF-8 XML text to a Writer. The client
// marshals request batches; the test service marshals answers.
class Marshaller {
public:
    explicit Marshaller(Writer& writer)
        : m_writer(writer)
    {
    }

    bool marshallKivotalkRequest(const KivotalkRequestType& document);
    bool marshallKivotalkResponse(const KivotalkResponseType& document);
    // Any protocol object as the root element. False (and nothing written)
    // when the document nests deeper than maxDocumentDepth.
    bool marshall(const Object& document);

private:
    Writer& m_writer;
};

} // namespace KivoTalk
