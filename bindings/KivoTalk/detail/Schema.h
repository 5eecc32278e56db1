#pragma once

#include "bindings/KivoTalk/Object.h"
#include "bindings/KivoTalk/detail/Field.h"

#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <pugixml.hpp>

namespace KivoTalk::detail {

// The field table of one protocol class: its element name and its members,
// after those of the protocol class it extends. The same table writes and
// reads, so both sides of the protocol share one format:
//   scalars (text, int, bool, bytes as base64) are attributes named after the
//   member; a nested object is a child element named after the member; a list
//   is a child element named after the member holding one element per item,
//   named by the item's class (text lists: <item value="..."/>).
// An absent member writes nothing; present-but-empty writes an empty value.
class Schema {
public:
    template<class T, class... Fields>
    static Schema make(const char* tag, Fields... fields)
    {
        Schema schema(tag);
        using Base = typename T::BaseType;
        if constexpr (!std::is_same_v<Base, Object>) {
            schema.m_base = &Base::fieldTable;
            // A base table never refers to its derived ones, so it can be
            // made here.
            const Schema& base = Base::fieldTable();
            schema.m_attributes = base.m_attributes;
            schema.m_elements = base.m_elements;
        }
        (schema.add(std::move(fields)), ...);
        return schema;
    }

    const char* tag() const { return m_tag; }
    std::string_view tagView() const { return m_tagKey.name; }
    const NameKey& tagKey() const { return m_tagKey; }

    // Writes object's members into element, whose depth in the document is
    // depth (the root is 1). False when nesting would exceed the limit.
    bool write(const Object& object, pugi::xml_node element, int depth) const;
    // Reads object's members from the element reader has just opened, to the
    // element's end. False for a malformed value or text.
    bool read(Object& object, DocumentReader& reader) const;
#ifdef KIVOTALK_TREE_READER
    // The same from a parsed tree.
    bool readTree(Object& object, pugi::xml_node element) const;
#endif

private:
    explicit Schema(const char* tag)
        : m_tag(tag)
        , m_tagKey(tag)
    {
    }

    void add(std::unique_ptr<AttributeField> field);
    void add(std::unique_ptr<ElementField> field);

    const char* m_tag;
    NameKey m_tagKey;
    // Resolved on use: tables of recursive types refer to each other.
    const Schema& (*m_base)() = nullptr;
    // This class's own members, in writing order.
    std::vector<std::unique_ptr<Field>> m_fields;
    // Every member read from an element, the base's first, looked up by name:
    // at most maxReadFields of each kind, names unique within a kind.
    std::vector<const AttributeField*> m_attributes;
    std::vector<const ElementField*> m_elements;
};

} // namespace KivoTalk::detail
