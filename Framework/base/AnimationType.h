#pragma once

// One bit per animation kind; combined in the bit sets handed down a draw.
enum class AnimationType : unsigned long {
    Move = 1,
    Bounce = 2,
    Marquee = 4,
    AutoScroll = 8,
};

constexpr unsigned long animationBit(AnimationType t) { return static_cast<unsigned long>(t); }
