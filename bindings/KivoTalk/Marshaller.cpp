/*
 * Turns a protocol object into XML text: a pugixml tree is built in memory first, then saved
 * through an adapter to the caller's Writer. Both typed entry points lead to marshall, which takes
 * the root tag and the fields from the object's own schema.
 */
#include "bindings/KivoTalk/Marshaller.h"

#include "bindings/KivoTalk/KivotalkRequestType.h"
#include "bindings/KivoTalk/KivotalkResponseType.h"
#include "bindings/KivoTalk/detail/Schema.h"

#include <pugixml.hpp>

namespace KivoTalk {

namespace {

// Bridges pugixml's output callback to Writer. It holds only a reference, so the Writer must
// outlive it, and pugixml may deliver one document in several write calls.
class WriterAdapter : public pugi::xml_writer {
public:
    explicit WriterAdapter(Writer& writer)
        : m_writer(writer)
    {
    }
    void write(const void* data, size_t size) override { m_writer.write(data, size); }

private:
    Writer& m_writer;
};

} // namespace

bool Marshaller::marshallKivotalkRequest(const KivotalkRequestType& document)
{
    return marshall(document);
}

bool Marshaller::marshallKivotalkResponse(const KivotalkResponseType& document)
{
    return marshall(document);
}

bool Marshaller::marshall(const Object& document)
{
    pugi::xml_document xml;
    // The declaration is appended before the root because XML allows nothing ahead of it.
    pugi::xml_node declaration = xml.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
    const detail::Schema& schema = document.schema();
    // The root counts as level 1. A failure returns before save, so the Writer never receives part
    // of a document.
    if (!schema.write(document, xml.append_child(schema.tag()), 1))
        return false;
    WriterAdapter adapter(m_writer);
    // format_raw adds no indentation or line breaks, which is why the indent string does not
    // matter.
    xml.save(adapter, "", pugi::format_raw, pugi::encoding_utf8);
    return true;
}

} // namespace KivoTalk
