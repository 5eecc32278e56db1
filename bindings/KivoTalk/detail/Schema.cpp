#include "bindings/KivoTalk/detail/Schema.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace KivoTalk::detail {

namespace {

// Bits of the mask of members already read from one element.
constexpr std::size_t maxReadFields = 64;

template<class F>
void addUnique(std::vector<const F*>& fields, const F* field)
{
    for (const F* other : fields) {
        if (std::strcmp(other->name(), field->name()) == 0)
            throw std::logic_error(std::string("two protocol members named ") + field->name());
    }
    if (fields.size() == maxReadFields)
        throw std::logic_error("too many protocol members in one class");
    fields.push_back(field);
}

// The index of the field named name, or -1. The search starts at next, which
// it leaves just past the field found: members come in table order in the
// documents we write, so most searches end at their first comparison.
template<class F>
int find(const std::vector<const F*>& fields, std::string_view name, std::size_t& next)
{
    const std::size_t count = fields.size();
    for (std::size_t k = 0, i = next; k < count; ++k, ++i) {
        if (i == count)
            i = 0;
        if (sameName(fields[i]->nameView(), name)) {
            next = i + 1 == count ? 0 : i + 1;
            return static_cast<int>(i);
        }
    }
    return -1;
}

// As find, for a name the reader was told to expect as fields[next]: when it
// was that one, name is the field's own.
template<class F>
int at(const std::vector<const F*>& fields, std::string_view name, std::size_t& next)
{
    if (name.data() == fields[next]->nameView().data()) {
        const std::size_t i = next;
        next = i + 1 == fields.size() ? 0 : i + 1;
        return static_cast<int>(i);
    }
    return find(fields, name, next);
}

} // namespace

void Schema::add(std::unique_ptr<AttributeField> field)
{
    addUnique(m_attributes, static_cast<const AttributeField*>(field.get()));
    m_fields.push_back(std::move(field));
}

void Schema::add(std::unique_ptr<ElementField> field)
{
    addUnique(m_elements, static_cast<const ElementField*>(field.get()));
    m_fields.push_back(std::move(field));
}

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

// The attributes, then the children, as they come. Where a name repeats, the
// first attribute or child of that name is the one read, and the rest are
// skipped unread.
bool Schema::read(Object& object, DocumentReader& reader) const
{
    std::string_view name;
    {
        RawValue raw;
        std::uint64_t seen = 0;
        std::size_t next = 0;
        const std::size_t count = m_attributes.size();
        while (reader.nextAttribute(name, raw, count ? &m_attributes[next]->key() : nullptr)) {
            if (count == 0)
                continue;
            const int i = at(m_attributes, name, next);
            if (i < 0 || (seen >> i & 1))
                continue;
            seen |= std::uint64_t(1) << i;
            std::string_view text;
            if (!reader.decode(raw, text) || !m_attributes[static_cast<std::size_t>(i)]->read(object, text))
                return false;
        }
        if (reader.failed())
            return false;
    }
    std::uint64_t seen = 0;
    std::size_t next = 0;
    const std::size_t count = m_elements.size();
    while (reader.nextChild(name, count ? &m_elements[next]->key() : nullptr)) {
        const int i = count ? at(m_elements, name, next) : -1;
        if (i < 0 || (seen >> i & 1)) {
            if (!reader.skipElement())
                return false;
            continue;
        }
        seen |= std::uint64_t(1) << i;
        if (!m_elements[static_cast<std::size_t>(i)]->read(object, reader))
            return false;
    }
    return !reader.failed();
}

#ifdef KIVOTALK_TREE_READER
// One pass over the attributes and one over the children. Where a name
// repeats, the first attribute or child of that name is the one read, and
// the rest are skipped unread.
bool Schema::readTree(Object& object, pugi::xml_node element) const
{
    if (!m_attributes.empty()) {
        std::uint64_t seen = 0;
        std::size_t next = 0;
        for (pugi::xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute()) {
            const int i = find(m_attributes, std::string_view(attribute.name()), next);
            if (i < 0 || (seen >> i & 1))
                continue;
            seen |= std::uint64_t(1) << i;
            if (!m_attributes[static_cast<std::size_t>(i)]->readTree(object, attribute.value()))
                return false;
        }
    }
    if (!m_elements.empty()) {
        std::uint64_t seen = 0;
        std::size_t next = 0;
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            const int i = find(m_elements, std::string_view(child.name()), next);
            if (i < 0 || (seen >> i & 1))
                continue;
            seen |= std::uint64_t(1) << i;
            if (!m_elements[static_cast<std::size_t>(i)]->readTree(object, child))
                return false;
        }
    }
    return true;
}
#endif

} // namespace KivoTalk::detail
