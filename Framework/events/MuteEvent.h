#pragma once

class Event;

// Decides when Shift+3 counts as the mute key: the first press counts, its
// repeats do not, and after a hold of more than a second the release is
// swallowed.
class MuteEvent {
public:
    static bool isMuteKeyDownValid(Event* event);
    static bool MuteKeyUp(Event* event);
    static void InvalidMuteFlag() { toggled = 0; }

    static bool getMuteEnableFlag() { return muteEnable; }
    static void setMuteEnableFlag(bool on) { muteEnable = on; }
    static bool getMuteFlag() { return mute; }
    static void setMuteFlag(bool on) { mute = on; }

    // Tests: back to the state at load.
    static void reset();

private:
    static unsigned long pressedTick; // ms tick of the accepted press
    static unsigned long pressedTime; // ms held, updated at each repeat
    static int toggled;               // held for more than 1000 ms
    static int pressed;               // a press is accepted and not released
    static bool muteEnable;
    static bool mute;
};
