#include "bindings/KivoTalk/Object.h"

#include "bindings/KivoTalk/detail/ObjectArena.h"

namespace KivoTalk {

void* Object::operator new(std::size_t size)
{
    return detail::ObjectArena::allocateAlone(size);
}

void* Object::operator new(std::size_t size, detail::ObjectArena& arena)
{
    return arena.allocate(size);
}

void Object::operator delete(void* object, std::size_t size) noexcept
{
    detail::ObjectArena::release(object, size);
}

void Object::operator delete(void* object, detail::ObjectArena&) noexcept
{
    // The size is not known here: nothing past the header is poisoned.
    detail::ObjectArena::release(object, 0);
}

} // namespace KivoTalk
