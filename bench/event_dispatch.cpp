// Cost of one application event's road: post, take from the queue,
// translate, and deliver through a registry of 50 registered controls.
#include "bench/BenchRows.h"

#include "Framework/events/Event.h"
#include "Framework/events/Events.h"
#include "Framework/ui/Control.h"
#include "Framework/ui/EventRegistry.h"
#include "platform/core/EventLoop.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Reads one parameter so that a delivery does some observable work.
class Listener : public Control {
public:
    explicit Listener(std::uint32_t zValue) { setZ(zValue); }
    bool handleEvent(Event* e) override
    {
        benchmark::DoNotOptimize(e->getParam(0));
        return false; // nobody takes it, so all 50 are visited
    }
};

// The event loop is a process-wide singleton, so it is reset on both entry and exit to keep
// messages from passing between benchmarks. The window must be created after the reset and before
// Events is pointed at it.
struct Rig {
    Rig()
    {
        auto& loop = plat::EventLoop::instance();
        loop.reset();
        window = loop.createWindow([](plat::WindowId, plat::MsgId, plat::WParam, plat::LParam) { return plat::LResult{0}; });
        Events::setWindow(window);
        for (std::uint32_t i = 0; i < 50; ++i) {
            // `controls` owns the listeners; the registry is handed plain pointers.
            controls.push_back(std::make_unique<Listener>(i));
            registry.registerEvent(KivoEvent::PhoneStatus, controls.back().get(), false);
        }
        registry.sortRegistry();
    }
    ~Rig() { plat::EventLoop::instance().reset(); }

    // Takes one message, translates and delivers it; false when none was queued.
    bool handleOne()
    {
        plat::Message m;
        if (!plat::EventLoop::instance().peekMessage(m, true))
            return false;
        Event e;
        if (Events::translateEvent(&e, m.window, m.id, m.wParam, m.lParam)) {
            bool handled = false;
            registry.handleRegisteredEvent(&e, handled, nullptr);
        }
        // True even if translation failed: the result counts messages taken, not events delivered.
        return true;
    }

    plat::WindowId window = 0;
    EventRegistry registry;
    std::vector<std::unique_ptr<Listener>> controls;
};

// Posts and takes on one thread, one event per iteration, so no backlog builds up.
void BM_PostTranslateDeliver(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state) {
        Events::postEvent(KivoEvent::PhoneStatus, 1);
        rig.handleOne();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostTranslateDeliver);

void BM_FourPostingThreads(benchmark::State& state)
{
    Rig rig;
    constexpr int kPerBatch = 4000;
    for (auto _ : state) {
        std::vector<std::thread> posters;
        for (int t = 0; t < 4; ++t)
            posters.emplace_back([] {
                // A refused post is retried until it succeeds. Dropping one would leave the drain
                // loop below waiting forever for its 4000th message.
                for (int i = 0; i < kPerBatch / 4; ++i)
                    while (!Events::postEvent(KivoEvent::PhoneStatus, i))
                        std::this_thread::yield();
            });
        int handled = 0;
        // Drains before joining: posters facing refused posts may need this thread to make room.
        // An empty queue adds 0 and the loop polls again.
        while (handled < kPerBatch)
            handled += rig.handleOne() ? 1 : 0;
        for (auto& p : posters)
            p.join();
    }
    state.SetItemsProcessed(state.iterations() * kPerBatch);
}
// Wall-clock time, because the work is spread over five threads.
BENCHMARK(BM_FourPostingThreads)->UseRealTime();

// No bytes are counted, so the rows show time per iteration: one event in the first, a batch of
// 4000, thread start included, in the second.
const benchrows::Add kRows[] = {
    benchrows::Add({"event-dispatch", "BM_PostTranslateDeliver", "", ""}),
    benchrows::Add({"event-dispatch-4-threads", "BM_FourPostingThreads", "", ""}),
};

} // namespace

DRAVIK_BENCH_MAIN();
