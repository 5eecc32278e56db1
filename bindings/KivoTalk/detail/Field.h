#pragma once

#include "bindings/KivoTalk/ByteArray.h"
#include "bindings/KivoTalk/Limits.h"
#include "bindings/KivoTalk/List.h"
#include "bindings/KivoTalk/Object.h"
#include "bindings/KivoTalk/detail/Base64.h"
#include "bindings/KivoTalk/detail/DocumentReader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace KivoTalk::detail {

inline constexpr int maxDepth = maxDocumentDepth;

// KIVOTALK_TREE_READER also builds the readTree members: the tree-based
// reader the streaming one replaced, compiled only into the fuzz target that
// holds one to the other (tests/fuzz).

// One member of a protocol class: how it is written into and read from the
// class's element. C is the class that declares the member.
class Field {
public:
    explicit Field(const char* name)
        : m_name(name)
        , m_key(name)
    {
    }
    virtual ~Field() = default;
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    const char* name() const { return m_name; }
    std::string_view nameView() const { return m_key.name; }
    const NameKey& key() const { return m_key; }

    // Nothing is written for an absent member. False when nesting is too deep.
    virtual bool write(const Object& owner, pugi::xml_node element, int depth) const = 0;

protected:
    const char* m_name;
    NameKey m_key;
};

// A scalar member, held in an attribute of its class's element.
class AttributeField : public Field {
public:
    using Field::Field;
    // Reads the member from its attribute's decoded text. False for a
    // malformed value.
    virtual bool read(Object& owner, std::string_view value) const = 0;
#ifdef KIVOTALK_TREE_READER
    virtual bool readTree(Object& owner, const char* value) const { return read(owner, std::string_view(value)); }
#endif
};

// An object or list member, held in a child element of its class's element.
class ElementField : public Field {
public:
    using Field::Field;
    // Reads the member from its child element, which reader has just opened,
    // to the child's end. False for a malformed value or text.
    virtual bool read(Object& owner, DocumentReader& reader) const = 0;
#ifdef KIVOTALK_TREE_READER
    virtual bool readTree(Object& owner, pugi::xml_node child) const = 0;
#endif
};

// The whole text as a decimal int, read as std::from_chars reads one (an
// optional minus, then digits). False when anything else follows or it does
// not fit.
inline bool parseInt(std::string_view text, int& out)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    p += negative ? 1 : 0;
    if (p == end || *p < '0' || *p > '9')
        return false;
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t magnitude = 0;
    for (; p != end && *p >= '0' && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(*p - '0');
        if (magnitude > limit)
            return false;
    }
    if (p != end)
        return false;
    out = static_cast<int>(negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude));
    return true;
}

#ifdef KIVOTALK_TREE_READER
// The element children of a node, an upper bound on the items a list holds.
inline std::size_t elementCount(pugi::xml_node node)
{
    std::size_t count = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        count += child.type() == pugi::node_element ? 1 : 0;
    return count;
}
#endif

// A field for the member `member` of type M of class C, on top of Base
// (AttributeField or ElementField).
template<class Base, class C, class M>
class MemberField : public Base {
public:
    MemberField(const char* name, M C::*member)
        : Base(name)
        , m_member(member)
    {
    }

protected:
    const M& of(const Object& owner) const { return static_cast<const C&>(owner).*m_member; }
    M& of(Object& owner) const { return static_cast<C&>(owner).*m_member; }

private:
    M C::*m_member;
};

// A scalar member held as std::optional<typename Codec::Value>. The codec
// puts a present value into its attribute and reads one back from the
// attribute's text, false for malformed text.
template<class C, class Codec>
class ScalarField : public MemberField<AttributeField, C, std::optional<typename Codec::Value>> {
public:
    using ScalarField::MemberField::MemberField;
    bool write(const Object& owner, pugi::xml_node element, int) const override
    {
        const auto& value = this->of(owner);
        if (value)
            Codec::write(element.append_attribute(this->m_name), *value);
        return true;
    }
    bool read(Object& owner, std::string_view value) const override { return Codec::read(value, this->of(owner)); }
};

struct TextCodec {
    using Value = std::string;
    // Text members are C strings on the wire: an embedded NUL ends them.
    static void write(pugi::xml_attribute attribute, const std::string& value) { attribute.set_value(value.c_str()); }
    static bool read(std::string_view text, std::optional<std::string>& out)
    {
        out.emplace(text);
        return true;
    }
};

struct IntCodec {
    using Value = int;
    static void write(pugi::xml_attribute attribute, int value) { attribute.set_value(value); }
    static bool read(std::string_view text, std::optional<int>& out)
    {
        int number = 0;
        if (!parseInt(text, number))
            return false;
        out = number;
        return true;
    }
};

struct BoolCodec {
    using Value = bool;
    static void write(pugi::xml_attribute attribute, bool value) { attribute.set_value(value ? "true" : "false"); }
    static bool read(std::string_view text, std::optional<bool>& out)
    {
        const bool yes = text == "true";
        if (!yes && text != "false")
            return false;
        out = yes;
        return true;
    }
};

struct BytesCodec {
    using Value = ByteArray;
    static void write(pugi::xml_attribute attribute, const ByteArray& value)
    {
        attribute.set_value(base64Encode(value.bytes()).c_str());
    }
    static bool read(std::string_view text, std::optional<ByteArray>& out)
    {
        auto bytes = base64Decode(text);
        if (!bytes)
            return false;
        out = ByteArray(std::move(*bytes));
        return true;
    }
};

// A nested object of exactly type T (a derived object is written whole but
// read back as T).
template<class C, class T>
class ObjectField : public MemberField<ElementField, C, Owned<T>> {
public:
    using ObjectField::MemberField::MemberField;
    bool write(const Object& owner, pugi::xml_node element, int depth) const override
    {
        const auto& value = this->of(owner);
        if (!value)
            return true;
        return value->schema().write(*value, element.append_child(this->m_name), depth + 1);
    }
    bool read(Object& owner, DocumentReader& reader) const override
    {
        auto object = reader.arena().template make<T>();
        if (!T::fieldTable().read(*object, reader))
            return false;
        this->of(owner) = Owned<T>(std::move(object));
        return true;
    }
#ifdef KIVOTALK_TREE_READER
    bool readTree(Object& owner, pugi::xml_node child) const override
    {
        auto object = std::make_unique<T>();
        if (!T::fieldTable().readTree(*object, child))
            return false;
        this->of(owner) = Owned<T>(std::move(object));
        return true;
    }
#endif
};

// A list of T whose items may be any of Alternatives (each T or derived from
// it), told apart by element name. Items of other names are skipped.
template<class C, class T, class... Alternatives>
class ListField : public MemberField<ElementField, C, List<T>> {
public:
    using ListField::MemberField::MemberField;
    bool write(const Object& owner, pugi::xml_node element, int depth) const override
    {
        const auto& list = this->of(owner);
        if (!list)
            return true;
        if (depth + 1 > maxDepth)
            return false;
        pugi::xml_node wrapper = element.append_child(this->m_name);
        for (const auto& item : *list) {
            if (!item)
                continue;
            const auto& schema = item->schema();
            if (!schema.write(*item, wrapper.append_child(schema.tag()), depth + 2))
                return false;
        }
        return true;
    }
    bool read(Object& owner, DocumentReader& reader) const override
    {
        auto& stack = reader.objectStack();
        const std::size_t base = stack.size();
        const NameKey& first = firstTag<Alternatives...>();
        std::string_view name;
        while (reader.nextChild(name, &first)) {
            // Most lists hold items of one class: its name is the one expected.
            std::unique_ptr<T> item = name.data() == first.name.data() ? makeFirst<Alternatives...>(reader.arena())
                                                                        : make<Alternatives...>(&reader.arena(), name);
            if (!item) {
                if (!reader.skipElement())
                    return false;
                continue;
            }
            if (stack.size() - base >= static_cast<std::size_t>(maxListLength))
                return false;
            if (!item->schema().read(*item, reader))
                return false;
            stack.push_back(std::move(item));
        }
        if (reader.failed())
            return false;
        auto& list = this->of(owner).emplace();
        list.reserve(stack.size() - base);
        for (std::size_t i = base; i < stack.size(); ++i)
            list.emplace_back(std::unique_ptr<T>(static_cast<T*>(stack[i].release())));
        stack.resize(base);
        return true;
    }
#ifdef KIVOTALK_TREE_READER
    bool readTree(Object& owner, pugi::xml_node wrapper) const override
    {
        auto& list = this->of(owner);
        list.emplace();
        list->reserve(elementCount(wrapper));
        for (pugi::xml_node child = wrapper.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            std::unique_ptr<T> item = make<Alternatives...>(nullptr, std::string_view(child.name()));
            if (!item)
                continue;
            if (list->size() >= static_cast<std::size_t>(maxListLength))
                return false;
            if (!item->schema().readTree(*item, child))
                return false;
            list->emplace_back(std::move(item));
        }
        return true;
    }
#endif

private:
    template<class First, class...>
    static const NameKey& firstTag()
    {
        return First::fieldTable().tagKey();
    }

    template<class First, class...>
    static std::unique_ptr<T> makeFirst(ObjectArena& arena)
    {
        return arena.make<First>();
    }

    // In arena, or on the heap without one.
    template<class First, class... Rest>
    static std::unique_ptr<T> make(ObjectArena* arena, std::string_view tag)
    {
        if (sameName(tag, First::fieldTable().tagView()))
            return arena ? arena->make<First>() : std::make_unique<First>();
        if constexpr (sizeof...(Rest) > 0)
            return make<Rest...>(arena, tag);
        else
            return nullptr;
    }
};

template<class C>
class TextListField : public MemberField<ElementField, C, StringList> {
public:
    using TextListField::MemberField::MemberField;
    bool write(const Object& owner, pugi::xml_node element, int depth) const override
    {
        const auto& list = this->of(owner);
        if (!list)
            return true;
        if (depth + 2 > maxDepth)
            return false;
        pugi::xml_node wrapper = element.append_child(this->m_name);
        for (const auto& text : *list)
            wrapper.append_child("item").append_attribute("value").set_value(text.c_str());
        return true;
    }
    bool read(Object& owner, DocumentReader& reader) const override
    {
        static const NameKey item("item");
        static const NameKey valueKey("value");
        auto& stack = reader.textStack();
        const std::size_t base = stack.size();
        std::string_view name;
        while (reader.nextChild(name, &item)) {
            if (!sameName(name, item.name)) {
                if (!reader.skipElement())
                    return false;
                continue;
            }
            if (stack.size() - base >= static_cast<std::size_t>(maxListLength))
                return false;
            // The first attribute named value; none reads as "".
            std::string& text = stack.emplace_back();
            bool found = false;
            RawValue raw;
            while (reader.nextAttribute(name, raw, &valueKey)) {
                std::string_view value;
                if (found || !sameName(name, valueKey.name))
                    continue;
                found = true;
                if (!reader.decode(raw, value))
                    return false;
                text.assign(value);
            }
            if (!reader.skipElement())
                return false;
        }
        if (reader.failed())
            return false;
        auto& list = this->of(owner).emplace();
        list.reserve(stack.size() - base);
        for (std::size_t i = base; i < stack.size(); ++i)
            list.push_back(std::move(stack[i]));
        stack.resize(base);
        return true;
    }
#ifdef KIVOTALK_TREE_READER
    bool readTree(Object& owner, pugi::xml_node wrapper) const override
    {
        auto& list = this->of(owner);
        list.emplace();
        list->reserve(elementCount(wrapper));
        for (pugi::xml_node item = wrapper.child("item"); item; item = item.next_sibling("item")) {
            if (list->size() >= static_cast<std::size_t>(maxListLength))
                return false;
            list->emplace_back(item.attribute("value").value());
        }
        return true;
    }
#endif
};

// Builders for the field tables, chosen by the member's type.
template<class C>
std::unique_ptr<AttributeField> field(const char* name, std::optional<std::string> C::*member)
{
    return std::make_unique<ScalarField<C, TextCodec>>(name, member);
}
template<class C>
std::unique_ptr<AttributeField> field(const char* name, std::optional<int> C::*member)
{
    return std::make_unique<ScalarField<C, IntCodec>>(name, member);
}
template<class C>
std::unique_ptr<AttributeField> field(const char* name, std::optional<bool> C::*member)
{
    return std::make_unique<ScalarField<C, BoolCodec>>(name, member);
}
template<class C>
std::unique_ptr<AttributeField> field(const char* name, std::optional<ByteArray> C::*member)
{
    return std::make_unique<ScalarField<C, BytesCodec>>(name, member);
}
template<class C, class T>
std::unique_ptr<ElementField> field(const char* name, Owned<T> C::*member)
{
    return std::make_unique<ObjectField<C, T>>(name, member);
}
template<class C, class T>
std::unique_ptr<ElementField> field(const char* name, List<T> C::*member)
{
    return std::make_unique<ListField<C, T, T>>(name, member);
}
template<class C>
std::unique_ptr<ElementField> field(const char* name, StringList C::*member)
{
    return std::make_unique<TextListField<C>>(name, member);
}
// A list whose items may be of several classes.
template<class... Alternatives, class C, class T>
std::unique_ptr<ElementField> listOf(const char* name, List<T> C::*member)
{
    return std::make_unique<ListField<C, T, Alternatives...>>(name, member);
}

} // namespace KivoTalk::detail
