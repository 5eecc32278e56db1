#include "bindings/KivoTalk/detail/Schema.h"

namespace KivoTalk::detail {

bool Schema::write(const Object& object, pugi::xml_node element, int depth) const
{
    if (depth > maxDepth)
        return false;
    if (m_base && !m_base().write(object, element, depth))
        return false;
    for (const auto& field : m_fields) {
        if (!field->write(object, element, depth))
            return false;
    }
    return true;
}

bool Schema::read(Object& object, pugi::xml_node element) const
{
    if (m_base && !m_base().read(object, element))
        return false;
    for (const auto& field : m_fields) {
        if (!field->read(object, element))
            return false;
    }
    return true;
}

} // namespace KivoTalk::detail
