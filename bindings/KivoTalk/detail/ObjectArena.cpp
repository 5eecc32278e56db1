/*
 * Cuts small objects from a shared chunk and lets one counter per chunk decide when it is freed. A
 * chunk starts with arenaHold holds, each released object takes off one, and retire takes off
 * arenaHold less the objects cut, so zero is reached only when both sides are done.
 */
#include "bindings/KivoTalk/detail/ObjectArena.h"

#include <new>

#ifdef KIVOTALK_OBJECT_ARENA_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace KivoTalk::detail {

namespace {

// The heap's blocks keep the alignment operator new gives.
constexpr std::size_t aloneHeader = alignof(std::max_align_t);

} // namespace

#ifdef KIVOTALK_OBJECT_ARENA_POISONS
void ObjectArena::poison(void* memory, std::size_t size) noexcept
{
    ASAN_POISON_MEMORY_REGION(memory, size);
}

void ObjectArena::unpoison(void* memory, std::size_t size) noexcept
{
    ASAN_UNPOISON_MEMORY_REGION(memory, size);
}
#else
void ObjectArena::poison(void*, std::size_t) noexcept { }
#endif

void* ObjectArena::allocateSlow(std::size_t size)
{
    const std::size_t need = headerSize + roundUp(size);
    // On a 64-bit build a size of 1016 needs 1024 bytes and still fits; 1017 rounds up to a need
    // of 1032 and goes to the heap, leaving the current chunk in use.
    if (need > largestObject)
        return allocateAlone(size);
    // Done before the new chunk is requested, so if operator new throws the arena is left empty
    // and usable.
    retire();
    char* const start = static_cast<char*>(::operator new(chunkSize));
    m_chunk = new (start) Chunk { arenaHold };
    m_next = start + roundUp(sizeof(Chunk));
    m_end = start + chunkSize;
    poison(m_next, static_cast<std::size_t>(m_end - m_next));
    char* const block = m_next;
    m_next += need;
    m_made = 1;
    return place(block, need, m_chunk);
}

void* ObjectArena::allocateAlone(std::size_t size)
{
    char* const start = static_cast<char*>(::operator new(aloneHeader + size));
    Chunk* const none = nullptr;
    // The null goes directly before the object, where release looks for it, not at the start of
    // the wider heap header.
    std::memcpy(start + aloneHeader - headerSize, &none, sizeof none);
    return start + aloneHeader;
}

void ObjectArena::release(void* object, std::size_t size) noexcept
{
    if (!object)
        return;
    char* const header = static_cast<char*>(object) - headerSize;
    Chunk* chunk = nullptr;
    std::memcpy(&chunk, header, sizeof chunk);
    if (!chunk) {
        ::operator delete(static_cast<char*>(object) - aloneHeader);
        return;
    }
    // Must come before drop: once this hold is gone, another thread may free the chunk.
    poison(header, headerSize + roundUp(size));
    drop(chunk, 1);
}

void ObjectArena::retire() noexcept
{
    if (!m_chunk)
        return;
    // With 3 objects cut and 1 already released, the count is arenaHold - 1; taking off arenaHold
    // - 3 leaves 2, the objects still alive.
    drop(m_chunk, arenaHold - m_made);
    m_chunk = nullptr;
    m_next = m_end = nullptr;
    m_made = 0;
}

// Takes holds off the chunk, freeing it when none is left. The thread that
// takes the last one sees every other thread's writes to the chunk.
void ObjectArena::drop(Chunk* chunk, std::size_t holds) noexcept
{
    if (chunk->holds.fetch_sub(holds, std::memory_order_acq_rel) != holds)
        return;
    chunk->~Chunk();
    unpoison(chunk, chunkSize);
    ::operator delete(chunk);
}

} // namespace KivoTalk::detail
