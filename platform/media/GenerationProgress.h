#pragma once

#include <atomic>
#include <cstdint>

namespace plat {

// The buffering progress of the current playback, kept with the generation
// it belongs to in one atomic word, so that a playback that was replaced
// cannot write over the reset that replaced it (a check of the generation
// followed by a separate store could).
//
// Thread-safe and lock-free: the UI thread resets, streaming threads set.
class GenerationProgress {
public:
    // Generations are kept modulo 2^56.
    static constexpr std::uint64_t kGenerationMask = (std::uint64_t{1} << 56) - 1;

    explicit GenerationProgress(std::uint64_t generation = 0) { reset(generation); }

    // `generation` becomes current, at 0 %.
    void reset(std::uint64_t generation);
    // Writes `percent` (clamped to 0-100) while `generation` is current;
    // false, with nothing written, once another one is.
    bool set(std::uint64_t generation, int percent);
    // 0-100, of the current generation.
    int percent() const;
    std::uint64_t generation() const;

private:
    static std::uint64_t pack(std::uint64_t generation, int percent);

    std::atomic<std::uint64_t> m_word{0}; // generation << 8 | percent
};

} // namespace plat
