#pragma once

#include "Framework/base/OrientationType.h"
#include "Player/PlayerScreen.h"

#include <array>
#include <cstdint>
#include <optional>

// Samples random points of the video area of the screen, leaving out a 64 x 64
// box at the centre of the application's window (where the wait cursor
// lies) and points that cannot be read. The number of points drawn per call is
// bounded, so a screen that cannot be read, or a box that covers the area,
// ends the search instead of looping. UI thread only.
class ScreenSampler {
public:
    static constexpr int kPoints = 10;
    static constexpr int kMaxDraws = 500;
    static constexpr int kBox = 64;

    struct Sample {
        int x = 0;
        int y = 0;
        std::uint32_t colour = 0; // 0x00BBGGRR
    };
    enum class Result { No, Yes, Unreadable };

    // The video area in screen coordinates; none for an orientation it does not know.
    static std::optional<plat::Rect> videoArea(int orientation);
    static std::optional<plat::Rect> videoArea(OrientationType o) { return videoArea(static_cast<int>(o)); }

    // Yes when `n` readable points outside the box are all black; the first
    // point that is not black answers No; so does running out of draws.
    Result isBlack(PlayerScreen& screen, OrientationType orientation, int n);
    // Mode 1 records kPoints points and answers No. Any other mode reads the
    // recorded points again, records their colours now, and answers Yes when
    // every one is unchanged (an unreadable point counts as changed).
    Result isStalled(PlayerScreen& screen, OrientationType orientation, int mode);
    // Forgets the recorded points.
    void reset();

    int recordedCount() const { return m_recorded; }
    const std::array<Sample, kPoints>& samples() const { return m_samples; }

private:
    // The next readable point outside the box; none when the draws ran out.
    std::optional<Sample> draw(PlayerScreen& screen, const plat::Rect& area, const plat::Rect& box, int& draws);

    std::array<Sample, kPoints> m_samples{};
    int m_recorded = 0;
};
