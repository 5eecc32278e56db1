/*
 * Chooses which engine callers of create() get: one from a replaceable process-wide factory, or
 * the GStreamer one while none is set.
 */
#include "platform/media/MediaEngine.h"

#include "platform/media/GstMediaEngine.h"

#include <mutex>

namespace plat {

namespace {
std::mutex factoryMutex; // guards factory()
MediaEngine::Factory& factory()
{
    static MediaEngine::Factory f;
    return f;
}
} // namespace

std::unique_ptr<MediaEngine> MediaEngine::create()
{
    // Copied under the lock but called outside it, so a factory may itself call create() or
    // setFactory() without deadlock.
    Factory f;
    {
        std::lock_guard lock(factoryMutex);
        f = factory();
    }
    if (f)
        return f();
    return std::make_unique<GstMediaEngine>();
}

void MediaEngine::setFactory(Factory f)
{
    std::lock_guard lock(factoryMutex);
    factory() = std::move(f);
}

} // namespace plat
