#pragma once

#include <cstdint>
#include <optional>

namespace plat {

// How the UI thread sleeps when nothing is due. The desktop backend waits on
// the window system (and posts the input it reads); the headless pump moves
// virtual time forward.
class Waiter {
public:
    virtual ~Waiter() = default;
    // Returns after at most `timeoutMs` (no value: until woken), or earlier.
    virtual void wait(std::optional<std::uint32_t> timeoutMs) = 0;
    // Any thread: makes a wait in progress return soon.
    virtual void wake() = 0;
};

} // namespace plat
