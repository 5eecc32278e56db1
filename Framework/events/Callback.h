#pragma once

#include "Framework/events/CallbackEvent.h"
#include "platform/core/Message.h"

#include <array>
#include <memory>
#include <set>

// The timer table: deferred work on the UI thread. Slots 0-19 are screen-local
// (all cancelled at every screen switch), 20-29 global. A delay under 10 ms
// takes no slot: the record is posted at once as RunCallback, behind what is
// already queued. UI thread only.
class Callback {
public:
    static constexpr int kLocalSlots = 20;
    static constexpr int kSlots = 30;
    static constexpr unsigned kImmediateMs = 10;

    static bool initCallbacks(plat::WindowId window);
    static void cleanupCallbacks();
    static bool isInitialised() { return callbackTable != nullptr; }

    static bool addCallback(CallbackFunction function, void* data, unsigned ms);
    static bool addEventCallback(KivoEvent event, unsigned ms);
    // Takes ownership of `record` whatever the result.
    static bool addCallback(CallbackEvent* record, unsigned ms);
    static bool addGlobalCallback(CallbackFunction function, void* data, unsigned ms);

    static bool cancelCallback(CallbackFunction function, void* data);
    static bool cancelEventCallback(KivoEvent event);
    static bool cancelAllCallbacks();
    static bool cancelGlobalCallback(CallbackFunction function, void* data);
    static bool cancelAllGlobalCallbacks();
    static bool resetCallback(CallbackFunction function, void* data, unsigned ms);

    // The record carried by a RunCallback message, when this table issued it
    // and it has not run yet; the caller then owns it. Null otherwise.
    static std::unique_ptr<CallbackEvent> takeIssued(plat::WParam wParam);
    // Runs a RunCallback message's record (see takeIssued): its function,
    // or the posting of its event.
    static void deliver(plat::WParam wParam);

    static int usedSlots();

private:
    using Table = std::array<std::unique_ptr<CallbackEvent>, kSlots>;

    static bool place(std::unique_ptr<CallbackEvent> record, unsigned ms, int first, int last);
    static bool postNow(std::unique_ptr<CallbackEvent> record);
    template <typename Pred>
    static bool cancelWhere(int first, int last, Pred pred);
    static void TimerCallback(plat::WindowId window, plat::MsgId message, plat::TimerId id, std::uint32_t time);

    static std::unique_ptr<Table> callbackTable;
    static plat::WindowId mainWnd;
    // Records posted and not yet run; they belong to the table until taken.
    static std::set<CallbackEvent*> issued;
};
