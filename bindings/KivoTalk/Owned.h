#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace KivoTalk {

// Owning pointer with value semantics for protocol members: copying clones
// the object (keeping its dynamic type), comparing compares contents. Null
// means the member is absent. T must provide clone() and equals() (every
// protocol type does, through Object).
template<class T>
class Owned {
public:
    Owned() = default;
    Owned(std::nullptr_t) { }
    template<class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Owned(std::unique_ptr<U> object)
        : m_ptr(std::move(object))
    {
    }

    Owned(const Owned& other)
        : m_ptr(other.m_ptr ? cloneOf(*other.m_ptr) : nullptr)
    {
    }
    Owned(Owned&&) noexcept = default;
    Owned& operator=(const Owned& other)
    {
        if (this != &other)
            m_ptr = other.m_ptr ? cloneOf(*other.m_ptr) : nullptr;
        return *this;
    }
    Owned& operator=(Owned&&) noexcept = default;

    T* get() { return m_ptr.get(); }
    const T* get() const { return m_ptr.get(); }
    T* operator->() { return m_ptr.get(); }
    const T* operator->() const { return m_ptr.get(); }
    T& operator*() { return *m_ptr; }
    const T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }

    // Makes the member present with a new, empty object and returns it.
    T& emplace()
    {
        m_ptr = std::make_unique<T>();
        return *m_ptr;
    }
    void reset() { m_ptr.reset(); }
    std::unique_ptr<T> release() { return std::move(m_ptr); }

    friend bool operator==(const Owned& a, const Owned& b)
    {
        if (!a.m_ptr || !b.m_ptr)
            return !a.m_ptr && !b.m_ptr;
        return a.m_ptr->equals(*b.m_ptr);
    }

private:
    static std::unique_ptr<T> cloneOf(const T& object)
    {
        // clone() keeps the dynamic type, which derives from T.
        return std::unique_ptr<T>(static_cast<T*>(object.clone().release()));
    }

    std::unique_ptr<T> m_ptr;
};

} // namespace KivoTalk
