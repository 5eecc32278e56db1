#pragma once

#include "Framework/events/Event.h"
#include "platform/core/Message.h"

#include <atomic>
#include <type_traits>

// Turns application events into messages of the main window and back.
class Events {
public:
    static void setWindow(plat::WindowId window) { hWnd.store(window); }
    static plat::WindowId getWindow() { return hWnd.load(); }
    static void setRendering(bool on) { rendering.store(on); }
    static bool isRendering() { return rendering.load(); }

    // Posts one event as a message; any thread. False when the type is not
    // postable or the post failed.
    static bool postEvent(const Event* event);

    // Posts an event with the given arguments: integers, enums or pointers.
    template <typename... Args>
    static bool postEvent(KivoEvent type, Args... args)
    {
        Event e(type);
        (e.addParam(toParam(args)), ...);
        return postEvent(&e);
    }

    // Fills a fresh event from a message. False for a null event and for
    // messages that are not events.
    static bool translateEvent(Event* event, plat::WindowId window, plat::MsgId message, plat::WParam wParam,
                               plat::LParam lParam);

private:
    template <typename T>
    static std::intptr_t toParam(T v)
    {
        if constexpr (std::is_pointer_v<T>)
            return reinterpret_cast<std::intptr_t>(v);
        else
            return static_cast<std::intptr_t>(v);
    }

    static std::atomic<plat::WindowId> hWnd;
    // Render pending: a render event is queued or a render is under way.
    static std::atomic<bool> rendering;
};
