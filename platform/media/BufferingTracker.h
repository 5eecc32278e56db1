#pragma once

#include <atomic>
#include <functional>
#include <mutex>

namespace plat {

// Buffering start/end of one playback, from what the pipeline shows. Live
// RTSP posts no buffering of its own: a start is made up when the source
// connects, and the end (progress 100) when the first decoded buffer reaches
// a sink, a video frame or audio, so a channel without video ends too.
// Real buffering levels, where a source reports them, are passed on and end
// their own buffering; a first buffer before any end otherwise ends it, so
// every playback that plays anything reports one start followed by one end.
//
// Thread-safe: streaming threads call in; `emit` runs under the tracker's
// lock, so events leave in the order they were decided.
class BufferingTracker {
public:
    using Emit = std::function<void(bool start)>;

    explicit BufferingTracker(Emit emit) : m_emit(std::move(emit)) {}

    void sourceConnected();
    // A level reported by the pipeline, 0-100 (clamped).
    void level(int percent);
    // A decoded video frame or audio buffer reached its sink.
    void firstBuffer();

    // 0-100; any thread.
    int progress() const { return m_progress.load(); }
    bool buffering() const;

private:
    void startLocked();
    void endLocked();

    Emit m_emit;
    mutable std::mutex m_mutex; // guards the flags below and orders emits
    bool m_active = false;      // a start was emitted without its end
    bool m_ended = false;       // an end was emitted at least once
    bool m_levelled = false;    // the start was a reported level below 100
    bool m_fed = false;         // the first buffer arrived
    std::atomic<int> m_progress{0};
};

} // namespace plat
