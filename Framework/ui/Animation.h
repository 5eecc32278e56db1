#pragma once

#include "Framework/base/AnimationType.h"

#include <cstdint>

// Moves a control over time without a timer of its own: advanced each time
// its control is drawn, answering the milliseconds until the next frame.
class Animation {
public:
    virtual ~Animation() = default;

    bool begin();
    void stop();
    // One step: starts a run when `bits` holds this kind; 0 when idle or
    // finished, -1 when it cannot run.
    long doRender(unsigned long bits);

    AnimationType getType() const { return type; }
    bool isRunning() const { return running; }

    std::uint32_t duration = 0; // ms of one run
    std::uint32_t rate = 0;     // frames per second
    std::uint32_t delay = 0;    // ms between start and first movement

protected:
    explicit Animation(AnimationType type) : type(type) {}
    virtual long render() = 0;
    long nextRenderTime();

    std::int32_t startTime = 0;
    std::int32_t endTime = 0;
    std::int32_t now = 0;
    bool running = false;
    AnimationType type;
};
