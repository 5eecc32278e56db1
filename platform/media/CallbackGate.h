#pragma once

#include <condition_variable>
#include <mutex>

namespace plat {

// Lets callbacks of other threads into an object until the gate is closed.
// close() waits for every caller still inside, so once it returns nothing a
// callback touches is in use any more. The gate itself must outlive every
// caller that may still try to enter (hold it by shared ownership).
//
// Thread-safe. A callback must not close its own gate.
class CallbackGate {
public:
    // One caller inside, for the lifetime of the pass; false when the gate is closed.
    class Pass {
    public:
        explicit Pass(CallbackGate& gate) : m_gate(gate), m_inside(gate.enter()) {}
        ~Pass()
        {
            if (m_inside)
                m_gate.leave();
        }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        explicit operator bool() const { return m_inside; }

    private:
        CallbackGate& m_gate;
        bool m_inside;
    };

    // Refuses callers from now on and returns once those inside have left.
    void close();
    bool closed() const;
    // Callers inside now.
    int inside() const;

private:
    bool enter();
    void leave();

    mutable std::mutex m_mutex; // guards the two below
    std::condition_variable m_left;
    int m_inside = 0;
    bool m_closed = false;
};

} // namespace plat
