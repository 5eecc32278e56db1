/*
 * Packs generation and percent into one word, so that both are compared and replaced in a single
 * atomic step.
 */
#include "platform/media/GenerationProgress.h"

#include <algorithm>

namespace plat {

std::uint64_t GenerationProgress::pack(std::uint64_t generation, int percent)
{
    // Generation 3 at 50 % packs to 3 * 256 + 50 = 818.
    return (generation & kGenerationMask) << 8 | static_cast<std::uint64_t>(std::clamp(percent, 0, 100));
}

void GenerationProgress::reset(std::uint64_t generation) { m_word.store(pack(generation, 0)); }

bool GenerationProgress::set(std::uint64_t generation, int percent)
{
    const std::uint64_t wanted = pack(generation, percent);
    std::uint64_t current = m_word.load();
    // A failed exchange reloads current, so the generation is checked again before each retry.
    do {
        if (current >> 8 != (generation & kGenerationMask))
            return false;
    } while (!m_word.compare_exchange_weak(current, wanted));
    return true;
}

int GenerationProgress::percent() const { return static_cast<int>(m_word.load() & 0xFF); }

std::uint64_t GenerationProgress::generation() const { return m_word.load() >> 8; }

} // namespace plat
