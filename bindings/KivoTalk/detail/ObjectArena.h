#pragma once

#include <atomic>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#define KIVOTALK_OBJECT_ARENA_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIVOTALK_OBJECT_ARENA_POISONS 1
#endif
#endif

namespace KivoTalk::detail {

// Memory for the protocol objects one document read makes: they are cut one
// after another from chunks of a few kilobytes instead of each coming from
// the heap. A chunk is freed when the last object in it is deleted and the
// arena is done with it, whichever comes last; objects may be deleted on any
// thread. A chunk stays whole while any object in it lives.
//
// Every protocol object, whether from an arena or not, is preceded by one
// word naming its chunk (null for one from the heap), so that Object's
// operator delete knows where it goes back to. Objects are aligned to 8 bytes
// in a chunk, to 16 from the heap. Built with AddressSanitizer, the free part
// of a chunk and every object deleted from one are poisoned, so a use after
// delete is still caught. Not thread-safe: one arena serves one reader.
class ObjectArena {
public:
    static constexpr std::size_t alignment = 8;

    ObjectArena() = default;
    ObjectArena(const ObjectArena&) = delete;
    ObjectArena& operator=(const ObjectArena&) = delete;
    ~ObjectArena() { retire(); }

    // A new T (a protocol type) in this arena.
    template<class T>
    std::unique_ptr<T> make()
    {
        static_assert(alignof(T) <= alignment);
        return std::unique_ptr<T>(new (*this) T());
    }

    // Object's allocation functions: size bytes in this arena, or from the
    // heap; release takes either back (size as given to the allocation).
    void* allocate(std::size_t size)
    {
        const std::size_t need = headerSize + roundUp(size);
        if (static_cast<std::size_t>(m_end - m_next) < need)
            return allocateSlow(size);
        char* const block = m_next;
        m_next += need;
        ++m_made;
        return place(block, need, m_chunk);
    }
    static void* allocateAlone(std::size_t size);
    static void release(void* object, std::size_t size) noexcept;

private:
    struct Chunk {
        // Objects alive in the chunk, plus arenaHold while the arena cuts
        // from it; the chunk goes when this reaches 0.
        std::atomic<std::size_t> holds;
    };

    static constexpr std::size_t headerSize = sizeof(Chunk*);
    static constexpr std::size_t chunkSize = 16 * 1024; // bytes, the chunk's own word included
    // Objects larger than this come from the heap.
    static constexpr std::size_t largestObject = 1024;
    // Larger than any count of objects a chunk can hold. The arena counts
    // what it cuts without atomics and settles with the chunk on leaving it.
    static constexpr std::size_t arenaHold = std::numeric_limits<std::size_t>::max() / 2;

    static constexpr std::size_t roundUp(std::size_t size) { return (size + alignment - 1) & ~(alignment - 1); }
    // Writes the header at block (need bytes) and answers the object after it.
    static void* place(char* block, std::size_t need, Chunk* chunk)
    {
        unpoison(block, need);
        std::memcpy(block, &chunk, sizeof chunk);
        return block + headerSize;
    }
    // Marks memory of a chunk usable, or not, for AddressSanitizer.
    static void poison(void* memory, std::size_t size) noexcept;
#ifdef KIVOTALK_OBJECT_ARENA_POISONS
    static void unpoison(void* memory, std::size_t size) noexcept;
#else
    static void unpoison(void*, std::size_t) noexcept { }
#endif
    void* allocateSlow(std::size_t size);
    // Gives up the arena's hold on its chunk.
    void retire() noexcept;
    static void drop(Chunk* chunk, std::size_t holds) noexcept;

    Chunk* m_chunk = nullptr;
    char* m_next = nullptr; // free space of m_chunk: [m_next, m_end)
    char* m_end = nullptr;
    std::size_t m_made = 0; // objects cut from m_chunk
};

} // namespace KivoTalk::detail
