/*
 * Runs deferred work through one-shot timers and the message queue. A record either waits in a
 * table slot until its timer fires or is posted at once; in both cases its address travels in a
 * RunCallback message, and deliver runs it when that message is handled. Ownership moves from the
 * slot to the issued set and from there to whoever takes the record. initCallbacks has to come
 * first, since it sets the window that timers and messages are bound to.
 */
#include "Framework/events/Callback.h"

#include "Framework/events/Events.h"
#include "platform/core/EventLoop.h"

using plat::EventLoop;

std::unique_ptr<Callback::Table> Callback::callbackTable;
plat::WindowId Callback::mainWnd = 0;
std::set<CallbackEvent*> Callback::issued;

bool Callback::initCallbacks(plat::WindowId window)
{
    // A second call is refused and leaves the window and the waiting records as they are.
    if (callbackTable)
        return false;
    mainWnd = window;
    callbackTable = std::make_unique<Table>();
    return true;
}

void Callback::cleanupCallbacks()
{
    if (callbackTable) {
        for (auto& slot : *callbackTable) {
            if (slot)
                EventLoop::instance().killTimer(mainWnd, slot->timerId);
        }
    }
    // With the table gone, a timer that still fires returns early in TimerCallback.
    callbackTable.reset();
    // Records still travelling in RunCallback messages die here; the messages
    // then carry stale addresses that takeIssued refuses.
    for (CallbackEvent* r : issued)
        delete r;
    issued.clear();
}

bool Callback::postNow(std::unique_ptr<CallbackEvent> record)
{
    CallbackEvent* raw = record.get();
    // The address is registered before the post, so the handler can find it however soon the
    // message is taken. The unique_ptr lets go only after the insert, so a throwing insert does
    // not leak the record.
    issued.insert(raw);
    record.release();
    if (!EventLoop::instance().post(mainWnd, toNumber(KivoEvent::RunCallback), reinterpret_cast<plat::WParam>(raw), 0)) {
        issued.erase(raw);
        delete raw;
        return false;
    }
    return true;
}

// Picks the lowest free slot in first..last. The record is held by value, so each path that does
// not hand it on frees it.
bool Callback::place(std::unique_ptr<CallbackEvent> record, unsigned ms, int first, int last)
{
    if (!record)
        return false;
    // This path needs no table: a delay of 9 goes straight to the queue, while 10 already takes a
    // slot.
    if (ms < kImmediateMs) {
        postNow(std::move(record));
        return true;
    }
    if (!callbackTable)
        return false;
    for (int slot = first; slot <= last; ++slot) {
        auto& s = (*callbackTable)[slot];
        if (s)
            continue;
        // Slot 0 gets timer id 1 and slot 29 gets id 30; TimerCallback subtracts the 1 again.
        const auto id = static_cast<plat::TimerId>(slot + 1);
        // The slot is filled only once its timer runs, so a failed start leaves it free.
        if (EventLoop::instance().setTimer(mainWnd, id, ms, &Callback::TimerCallback) != id)
            return false;
        record->timerId = static_cast<std::uint32_t>(id);
        s = std::move(record);
        return true;
    }
    return false;
}

bool Callback::addCallback(CallbackFunction function, void* data, unsigned ms)
{
    if (!function)
        return false;
    return place(std::make_unique<CallbackEvent>(CallbackEvent{function, data, static_cast<KivoEvent>(0), 0}), ms, 0,
                 kLocalSlots - 1);
}

bool Callback::addEventCallback(KivoEvent event, unsigned ms)
{
    return place(std::make_unique<CallbackEvent>(CallbackEvent{nullptr, nullptr, event, 0}), ms, 0, kLocalSlots - 1);
}

bool Callback::addCallback(CallbackEvent* record, unsigned ms)
{
    // Wrapping the pointer first is what frees the record when place refuses it.
    return place(std::unique_ptr<CallbackEvent>(record), ms, 0, kLocalSlots - 1);
}

bool Callback::addGlobalCallback(CallbackFunction function, void* data, unsigned ms)
{
    if (!function)
        return false;
    return place(std::make_unique<CallbackEvent>(CallbackEvent{function, data, static_cast<KivoEvent>(0), 0}), ms,
                 kLocalSlots, kSlots - 1);
}

// Empties each matching slot, so duplicates go together. It returns true even when nothing
// matched. Records already moved to the queue are not in the slots and still run.
template <typename Pred>
bool Callback::cancelWhere(int first, int last, Pred pred)
{
    if (!callbackTable)
        return false;
    for (int slot = first; slot <= last; ++slot) {
        auto& s = (*callbackTable)[slot];
        if (s && pred(*s)) {
            EventLoop::instance().killTimer(mainWnd, s->timerId);
            s.reset();
        }
    }
    return true;
}

bool Callback::cancelCallback(CallbackFunction function, void* data)
{
    return cancelWhere(0, kLocalSlots - 1,
                       [&](const CallbackEvent& r) { return r.function == function && r.data == data; });
}

bool Callback::cancelEventCallback(KivoEvent event)
{
    // Function records carry event 0, so the test for a null function keeps them from matching by
    // event.
    return cancelWhere(0, kLocalSlots - 1, [&](const CallbackEvent& r) { return !r.function && r.event == event; });
}

bool Callback::cancelAllCallbacks()
{
    return cancelWhere(0, kLocalSlots - 1, [](const CallbackEvent&) { return true; });
}

bool Callback::cancelGlobalCallback(CallbackFunction function, void* data)
{
    return cancelWhere(kLocalSlots, kSlots - 1,
                       [&](const CallbackEvent& r) { return r.function == function && r.data == data; });
}

bool Callback::cancelAllGlobalCallbacks()
{
    return cancelWhere(kLocalSlots, kSlots - 1, [](const CallbackEvent&) { return true; });
}

bool Callback::resetCallback(CallbackFunction function, void* data, unsigned ms)
{
    // All waiting timers for this pair go first, so repeated calls push the work back instead of
    // piling it up.
    cancelCallback(function, data);
    return addCallback(function, data, ms);
}

void Callback::TimerCallback(plat::WindowId window, plat::MsgId, plat::TimerId id, std::uint32_t)
{
    // Every slot timer fires once.
    EventLoop::instance().killTimer(window, id);
    // The id is checked before it is used as an index, and the table may have been cleaned up by
    // now.
    if (id < 1 || id > static_cast<plat::TimerId>(kSlots) || !callbackTable)
        return;
    auto& s = (*callbackTable)[id - 1];
    // The move empties the slot before the work runs, so the function can schedule itself again.
    if (s)
        postNow(std::move(s));
}

std::unique_ptr<CallbackEvent> Callback::takeIssued(plat::WParam wParam)
{
    auto* record = reinterpret_cast<CallbackEvent*>(wParam);
    // The address is only compared, not followed, until the set confirms that the record is still
    // alive.
    auto it = issued.find(record);
    if (it == issued.end())
        return nullptr;
    // Once it leaves the set, a second message with this address gets null and cleanupCallbacks no
    // longer deletes the record.
    issued.erase(it);
    return std::unique_ptr<CallbackEvent>(record);
}

void Callback::deliver(plat::WParam wParam)
{
    // The local owner keeps the record alive during the call, even if the function cleans up the
    // table, and frees it afterwards.
    auto record = takeIssued(wParam);
    if (!record)
        return;
    if (record->function)
        record->function(record->data);
    else
        Events::postEvent(record->event);
}

int Callback::usedSlots()
{
    if (!callbackTable)
        return 0;
    int n = 0;
    for (const auto& s : *callbackTable)
        n += s ? 1 : 0;
    return n;
}
