#pragma once

// Where the current address is between play and a shown picture.
enum class PlaybackPhase : int {
    Idle = 0,
    Connecting = 1, // set by Player::play
    Buffering = 2,  // buffering started
    Buffered = 3,   // buffering done, not yet handled
};
