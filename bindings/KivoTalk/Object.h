#pragma once

#include "bindings/KivoTalk/List.h"

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace KivoTalk {

namespace detail {
class ObjectArena;
class Schema;
}

// Base of every protocol document type. Objects are owned by the code that
// makes them; deep copies outlive their source. Every member of a new object
// is absent.
class Object {
public:
    virtual ~Object() = default;
    virtual int typeId() const = 0;
    virtual std::unique_ptr<Object> clone() const = 0;
    // Same dynamic type and equal members, compared deeply.
    virtual bool equals(const Object& other) const = 0;
    // The field table that drives marshalling and unmarshalling.
    virtual const detail::Schema& schema() const = 0;

    // Objects a document read makes come from an arena of its own (see
    // detail::ObjectArena); any other comes from the heap. Either way delete
    // takes it back.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, detail::ObjectArena& arena);
    static void operator delete(void* object, std::size_t size) noexcept;
    // Only for a constructor that throws.
    static void operator delete(void* object, detail::ObjectArena& arena) noexcept;

    // List accessors. A null (absent) list has length 0; an index out of
    // range answers null.
    template<class T>
    static int arrayGetLength(const List<T>& list)
    {
        return list ? static_cast<int>(list->size()) : 0;
    }
    static int arrayGetLength(const StringList& list)
    {
        return list ? static_cast<int>(list->size()) : 0;
    }

    template<class T>
    static const T* arrayGetDataObject(const List<T>& list, int index)
    {
        if (!list || index < 0 || index >= static_cast<int>(list->size()))
            return nullptr;
        return (*list)[static_cast<std::size_t>(index)].get();
    }
    template<class T>
    static T* arrayGetDataObject(List<T>& list, int index)
    {
        if (!list || index < 0 || index >= static_cast<int>(list->size()))
            return nullptr;
        return (*list)[static_cast<std::size_t>(index)].get();
    }

    static const std::string* arrayGetString(const StringList& list, int index)
    {
        if (!list || index < 0 || index >= static_cast<int>(list->size()))
            return nullptr;
        return &(*list)[static_cast<std::size_t>(index)];
    }

    // Creates the list on first use; the list takes the object. A null
    // object adds nothing.
    template<class T, class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    static void arrayAddDataObject(List<T>& list, std::unique_ptr<U> object)
    {
        if (!list)
            list.emplace();
        if (object)
            list->emplace_back(std::move(object));
    }

    static void arrayAddString(StringList& list, std::string text)
    {
        if (!list)
            list.emplace();
        list->push_back(std::move(text));
    }

protected:
    Object() = default;
    Object(const Object&) = default;
    Object(Object&&) = default;
    Object& operator=(const Object&) = default;
    Object& operator=(Object&&) = default;
};

// The name the protocol's users know the base by.
using AbstractDataObject = Object;

} // namespace KivoTalk
