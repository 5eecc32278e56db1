#include "bindings/KivoTalk/Unmarshaller.h"

#include "bindings/KivoTalk/KivotalkRequestType.h"
#include "bindings/KivoTalk/KivotalkResponseType.h"
#include "bindings/KivoTalk/detail/Schema.h"

#include <cstring>

namespace KivoTalk {

std::unique_ptr<KivotalkResponseType> Unmarshaller::unmarshallKivotalkResponse() const
{
    return unmarshall<KivotalkResponseType>();
}

std::unique_ptr<KivotalkRequestType> Unmarshaller::unmarshallKivotalkRequest() const
{
    return unmarshall<KivotalkRequestType>();
}

bool Unmarshaller::read(Object& document) const
{
    if (m_tooLarge || m_text.empty())
        return false;
    // A NUL would end the text early for the reader, which relies on the one
    // after the last character.
    if (std::memchr(m_text.data(), '\0', m_text.size()))
        return false;
    detail::DocumentReader reader(m_text.c_str(), m_text.size());
    const detail::Schema& schema = document.schema();
    return reader.openRoot(schema.tagView()) && schema.read(document, reader) && reader.atEnd();
}

} // namespace KivoTalk
