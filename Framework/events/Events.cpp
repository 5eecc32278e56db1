/*
 * Carries application events through the main window's message queue. postEvent picks a message
 * number for the event's type and packs its arguments into wParam and lParam; translateEvent does
 * the reverse for a message taken from the queue, and also turns plain window input such as keys
 * and taps into events. The two keep separate lists of numbers, so a change to how an event is
 * packed has to be matched on the other side. Render events are special: an atomic flag holds them
 * to one pending at a time.
 */
#include "Framework/events/Events.h"

#include "Framework/events/MuteEvent.h"
#include "platform/core/EventLoop.h"
#include "platform/core/KeyState.h"

using namespace plat;

// Atomic because postEvent may run on any thread while the window is being set.
std::atomic<WindowId> Events::hWnd{0};
std::atomic<bool> Events::rendering{false};

namespace {

constexpr std::uint32_t n(KivoEvent e) { return toNumber(e); }

bool inRange(std::uint32_t v, std::uint32_t lo, std::uint32_t hi) { return v >= lo && v <= hi; }

// Messages carrying only their number.
bool isBare(std::uint32_t t)
{
    // Being listed here makes a number postable, not translatable: 1065 to 1067 are posted but
    // fall to the default in translateEvent.
    switch (t) {
    case 1027: case 1044: case 1048: case 1050: case 1051: case 1056: case 1057: case 1058: case 1061:
    case 1065: case 1066: case 1067: case 1068: case 1069:
    case 1071: case 1072: case 1073: case 1074: case 1075: case 1079:
        return true;
    default:
        return false;
    }
}

// Messages carrying argument 0 in wParam.
bool isOneArg(std::uint32_t t)
{
    // A number belongs in this list only if argument 1 and later may be dropped, since lParam
    // stays 0 for it.
    switch (t) {
    case 1041: case 1043: case 1047: case 1049: case 1052: case 1064: case 1076: case 1077: case 1078:
        return true;
    default:
        return false;
    }
}

WParam w(std::intptr_t v) { return static_cast<WParam>(v); }
LParam l(std::intptr_t v) { return static_cast<LParam>(v); }

} // namespace

// The branches are tried in order and the first match decides. Those that leave message alone post
// the event under its own number.
bool Events::postEvent(const Event* event)
{
    if (!event)
        return false;
    const std::uint32_t t = n(event->type);
    MsgId message = t;
    WParam wParam = 0;
    LParam lParam = 0;

    if (t == n(KivoEvent::SetScreen) || t == n(KivoEvent::ConditionalBack)) {
        wParam = w(event->getParam(0));
        // getParam gives -1 for a missing argument, so the count is checked to send 0 instead.
        lParam = event->getCount() >= 2 ? l(event->getParam(1)) : 0;
    } else if (t == n(KivoEvent::Render)) {
        // The exchange reads and raises the flag in one step, so of several threads asking at once
        // only one posts. After a successful post the flag stays up until setRendering(false).
        if (rendering.exchange(true))
            return true; // absorbed by the one already pending
        if (!EventLoop::instance().post(hWnd.load(), t, 0, 0)) {
            // Nothing was queued, so the flag must come down again, or every later render event
            // would be absorbed.
            rendering.store(false);
            return false;
        }
        return true;
    } else if (isBare(t)) {
        // number only
    } else if (t == n(KivoEvent::OtherKeyDown)) {
        message = msg::KeyDown;
        wParam = w(event->getParam(0));
        lParam = l(event->getParam(1));
    } else if (inRange(t, 1030, 1034)) {
        // Indexed by distance from the first number: 1032 gives index 2, vk::Up. Reordering the
        // array would send the wrong key.
        static constexpr int keys[] = {vk::Left, vk::Right, vk::Up, vk::Down, vk::Select};
        message = msg::KeyDown;
        wParam = static_cast<WParam>(keys[t - 1030]);
    } else if (inRange(t, 1035, 1039)) {
        // Same order as for the presses, so 1039 gives index 4, vk::Select.
        static constexpr int keys[] = {vk::Left, vk::Right, vk::Up, vk::Down, vk::Select};
        message = msg::KeyUp;
        wParam = static_cast<WParam>(keys[t - 1035]);
    } else if (t == n(KivoEvent::Exit)) {
        // Exit travels as the window's own destroy message, which translateEvent reads back as
        // Exit.
        message = msg::Destroy;
    } else if (isOneArg(t)) {
        wParam = w(event->getParam(0));
    } else if (t == n(KivoEvent::Tap)) {
        // Arguments 0 and 1 share lParam, which leaves wParam for argument 2. translateEvent adds
        // the two halves first and wParam last, which restores the order.
        wParam = w(event->getParam(2));
        lParam = makeLong(static_cast<int>(event->getParam(0)), static_cast<int>(event->getParam(1)));
    } else if (t == n(KivoEvent::Activate) || t == n(KivoEvent::Deactivate)) {
        message = msg::Null; // an empty message that nothing acts on
    } else if (t == 1055 || t == 1059 || t == 1060 || t == 1070) {
        wParam = w(event->getParam(0));
        lParam = l(event->getParam(1));
    } else if (t == n(KivoEvent::Character)) {
        message = msg::Char;
        wParam = w(event->getParam(0));
        lParam = l(event->getParam(1));
    } else {
        return false; // 1024, 1029, 1045, 1046, 1080 and anything else
    }
    return EventLoop::instance().post(hWnd.load(), message, wParam, lParam);
}

namespace {

// Return and Select give the same event, so handlers need not tell them apart. None means that the
// key is not a navigation key, and the caller decides further.
KivoEvent navigationDown(WParam key)
{
    switch (key) {
    case vk::Return:
    case vk::Select:
        return KivoEvent::SelectKeyDown;
    case vk::Left:
        return KivoEvent::LeftKeyDown;
    case vk::Up:
        return KivoEvent::UpKeyDown;
    case vk::Right:
        return KivoEvent::RightKeyDown;
    case vk::Down:
        return KivoEvent::DownKeyDown;
    default:
        return KivoEvent::None;
    }
}

KivoEvent navigationUp(WParam key)
{
    switch (key) {
    case vk::Return:
    case vk::Select:
        return KivoEvent::SelectKeyUp;
    case vk::Left:
        return KivoEvent::LeftKeyUp;
    case vk::Up:
        return KivoEvent::UpKeyUp;
    case vk::Right:
        return KivoEvent::RightKeyUp;
    case vk::Down:
        return KivoEvent::DownKeyUp;
    default:
        return KivoEvent::None;
    }
}

std::intptr_t lo(LParam v) { return loWord(static_cast<std::uintptr_t>(v)); }
std::intptr_t hi(LParam v) { return hiWord(static_cast<std::uintptr_t>(v)); }

} // namespace

// Arguments are appended, so the event must come in without any; earlier ones would shift the
// positions that handlers read. The window is not used. On false the event is left untouched.
bool Events::translateEvent(Event* event, WindowId, MsgId message, WParam wParam, LParam lParam)
{
    if (!event)
        return false;
    const auto wp = static_cast<std::intptr_t>(wParam);
    const auto lp = static_cast<std::intptr_t>(lParam);
    auto set = [event](KivoEvent t) { event->type = t; };

    switch (message) {
    case msg::Destroy:
    case 1040:
        set(KivoEvent::Exit);
        return true;
    case msg::Activate:
        set(loWord(wParam) != 0 ? KivoEvent::Activate : KivoEvent::Deactivate);
        return true;
    case msg::KeyDown:
    case msg::SysKeyDown:
    case 1028:
    case 1030: case 1031: case 1032: case 1033: case 1034: {
        // The arguments go in before the mute check, because MuteEvent reads the key from argument
        // 0.
        event->addParam(wp);
        event->addParam(lp);
        KivoEvent t = navigationDown(wParam);
        if (t == KivoEvent::None) {
            // Only the accepted Shift+3 press becomes MuteKeyDown. Its repeats, and a 3 without
            // Shift, come out as OtherKeyDown.
            if (MuteEvent::isMuteKeyDownValid(event)) {
                t = KivoEvent::MuteKeyDown;
                // The toggle is posted as a separate event, in addition to the key event returned
                // here.
                postEvent(KivoEvent::MuteToggle);
            } else {
                t = KivoEvent::OtherKeyDown;
            }
        }
        set(t);
        return true;
    }
    case msg::KeyUp:
    case msg::SysKeyUp:
    case 1029: {
        event->addParam(wp);
        event->addParam(lp);
        KivoEvent t = navigationUp(wParam);
        // MuteKeyUp also clears the press state, and it is asked only for keys that are not
        // navigation keys.
        if (t == KivoEvent::None && MuteEvent::MuteKeyUp(event))
            t = KivoEvent::OtherKeyUp;
        // For a swallowed release the type stays as it came in, None for a fresh event, yet the
        // result is still true.
        if (t != KivoEvent::None)
            set(t);
        return true;
    }
    case msg::Char:
        set(KivoEvent::Character);
        event->addParam(wp);
        event->addParam(lp);
        return true;
    case msg::Command:
        set(KivoEvent::MenuCommand);
        event->addParam(wp);
        return true;
    case msg::InitMenuPopup:
    case msg::MenuChar:
        set(KivoEvent::MenuPopup);
        event->addParam(wp);
        event->addParam(lp);
        return true;
    case msg::MouseMove:
    case 1070:
        set(KivoEvent::StylusMove);
        event->addParam(lo(lParam));
        event->addParam(hi(lParam));
        return true;
    case msg::LButtonDown:
    case 1042:
        set(KivoEvent::Tap);
        // The low word goes in first and the high word second, so handlers find them as arguments
        // 0 and 1.
        event->addParam(lo(lParam));
        event->addParam(hi(lParam));
        event->addParam(wp);
        return true;
    case 1025:
    // From here on, message number and event type are the same value, so a cast is enough. The
    // three groups differ only in how many arguments they take: two, none or one.
    case 1055:
    case 1059:
        set(static_cast<KivoEvent>(message));
        event->addParam(wp);
        event->addParam(lp);
        return true;
    case 1026: case 1027: case 1044: case 1045: case 1048: case 1050: case 1051: case 1056: case 1057:
    case 1058: case 1061: case 1068: case 1069: case 1071: case 1072: case 1073: case 1074: case 1075:
    case 1079:
        set(static_cast<KivoEvent>(message));
        return true;
    case 1041: case 1043: case 1047: case 1049: case 1052: case 1076: case 1077: case 1078:
        set(static_cast<KivoEvent>(message));
        event->addParam(wp);
        return true;
    default:
        return false;
    }
}
