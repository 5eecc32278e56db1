/*
 * Judges the picture from a few random screen points. isBlack draws new points on each call, while
 * isStalled keeps a set in m_samples between calls and compares colours. Both take their points
 * from draw, within videoArea and outside the excluded box, and both answer No when the
 * orientation has no area.
 */
#include "Player/ScreenSampler.h"

#include "Framework/base/Utils.h"

// Fixed pixel areas, not scaled to the window. An orientation added elsewhere needs a case here
// before either check can answer Yes.
std::optional<plat::Rect> ScreenSampler::videoArea(int orientation)
{
    switch (orientation) {
    case 0:
        return plat::Rect::fromSize(0, 26, 240, 180);
    case 1:
        return plat::Rect::fromSize(0, 30, 240, 180);
    case 2:
        return plat::Rect::fromSize(40, 30, 320, 180);
    case 3:
        return plat::Rect::fromSize(0, 0, 320, 240);
    case 4:
        return plat::Rect::fromSize(0, 40, 320, 240);
    default:
        return std::nullopt;
    }
}

namespace {

// The excluded box, both edges included (so kBox + 1 pixels each way).
plat::Rect excludedBox(PlayerScreen& screen)
{
    // For a 240 x 320 window the box starts at 120 - 32 = 88 and 160 - 32 = 128, so it covers x 88
    // to 152 and y 128 to 192.
    const plat::Rect r = screen.drawingWindowRect().value_or(plat::Rect{});
    const int left = r.right / 2 - ScreenSampler::kBox / 2;
    const int top = r.bottom / 2 - ScreenSampler::kBox / 2;
    return {left, top, left + ScreenSampler::kBox + 1, top + ScreenSampler::kBox + 1};
}

} // namespace

std::optional<ScreenSampler::Sample> ScreenSampler::draw(PlayerScreen& screen, const plat::Rect& area,
                                                         const plat::Rect& box, int& draws)
{
    // The caller owns the counter, so all points of one isBlack or isStalled call share the 500
    // draws. Rejected points use them up too.
    while (draws < kMaxDraws) {
        ++draws;
        const int x = area.left + static_cast<int>(Utils::random(static_cast<unsigned>(area.width() - 1)));
        const int y = area.top + static_cast<int>(Utils::random(static_cast<unsigned>(area.height() - 1)));
        if (box.contains(x, y))
            continue;
        const std::optional<std::uint32_t> colour = screen.pixel(x, y);
        if (!colour)
            continue;
        return Sample{x, y, *colour};
    }
    return std::nullopt;
}

ScreenSampler::Result ScreenSampler::isBlack(PlayerScreen& screen, OrientationType orientation, int n)
{
    if (!screen.readable())
        return Result::Unreadable;
    const std::optional<plat::Rect> area = videoArea(orientation);
    if (!area)
        return Result::No;
    const plat::Rect box = excludedBox(screen);
    int draws = 0;
    // Nine black points followed by running out of draws still give No. The same point may be
    // drawn and counted twice.
    for (int found = 0; found < n; ++found) {
        const std::optional<Sample> s = draw(screen, *area, box, draws);
        if (!s || s->colour != 0)
            return Result::No;
    }
    return Result::Yes;
}

ScreenSampler::Result ScreenSampler::isStalled(PlayerScreen& screen, OrientationType orientation, int mode)
{
    if (!screen.readable())
        return Result::Unreadable;
    if (mode == 1) {
        // Old points go first, so an unknown orientation leaves nothing to compare. If the draws
        // run out, the points found so far are kept and m_recorded says how many.
        m_recorded = 0;
        const std::optional<plat::Rect> area = videoArea(orientation);
        if (!area)
            return Result::No;
        const plat::Rect box = excludedBox(screen);
        int draws = 0;
        while (m_recorded < kPoints) {
            const std::optional<Sample> s = draw(screen, *area, box, draws);
            if (!s)
                break;
            m_samples[m_recorded++] = *s;
        }
        return Result::No;
    }
    // Without this, the loop below would have nothing to check and the answer would be Yes.
    if (m_recorded == 0)
        return Result::No;
    bool unchanged = true;
    // Runs to the end even after a change, because each readable point needs its new colour for
    // the next comparison.
    for (int i = 0; i < m_recorded; ++i) {
        Sample& s = m_samples[i];
        const std::optional<std::uint32_t> now = screen.pixel(s.x, s.y);
        if (!now || *now != s.colour)
            unchanged = false;
        if (now)
            s.colour = *now;
    }
    return unchanged ? Result::Yes : Result::No;
}

void ScreenSampler::reset()
{
    m_samples = {};
    m_recorded = 0;
}
