/*
 * Times a run against the Utils clock: doRender starts it when its bit arrives, then hands each
 * draw to the subclass's render, which can use nextRenderTime for the wait.
 */
#include "Framework/ui/Animation.h"

#include "Framework/base/Utils.h"

bool Animation::begin()
{
    if (duration == 0 || rate == 0)
        return false;
    const auto t = static_cast<std::int32_t>(Utils::getTime());
    startTime = t + static_cast<std::int32_t>(delay);
    endTime = startTime + static_cast<std::int32_t>(duration);
    running = true;
    return true;
}

void Animation::stop()
{
    startTime = endTime = now = 0;
    running = false;
}

long Animation::doRender(unsigned long bits)
{
    if (!running) {
        if ((bits & animationBit(type)) == 0)
            return 0;
        if (!begin())
            return -1;
    }
    return running ? render() : 0;
}

long Animation::nextRenderTime()
{
    if (duration == 0 || rate == 0)
        return -1;
    if (now < startTime)
        return startTime - now;
    if (now < endTime) {
        // The wait reaches past the next frame boundary: at rate 20, 120 ms into a run is frame 2,
        // so 4 * 50 - 120 gives 80 ms.
        const float interval = 1000.0f / static_cast<float>(rate);
        const int frame = static_cast<int>(static_cast<float>(now - startTime) / interval);
        return static_cast<long>(static_cast<float>(frame + 2) * interval) + startTime - now;
    }
    stop();
    return 0;
}
