/*
 * Replays scripted key sequences against a simulated key state and clock, and checks which event
 * each key message turns into and whether a toggle is posted along with it. Shift steps change the
 * key state, wait steps move the clock, and key steps go through key(). The mute state and the key
 * state outlive a case, so both are reset before the next one starts.
 */
#include "EventLoopFixture.h"

using namespace plat;

namespace {

class MuteEventTest : public EventLoopFixture {
protected:
    // Translates a raw key message as the application would, answering the
    // event type and whether a MuteToggle was posted.
    std::pair<KivoEvent, bool> key(MsgId message, int vkCode)
    {
        Event e;
        EXPECT_TRUE(Events::translateEvent(&e, window, message, static_cast<WParam>(vkCode), 0));
        Message m;
        bool toggle = false;
        // Empties the queue instead of stopping at the first match, so that a toggle left behind
        // cannot be counted for the next key step.
        while (take(m))
            toggle = toggle || m.id == toNumber(KivoEvent::MuteToggle);
        return {e.type, toggle};
    }
};

TEST_F(MuteEventTest, KeySequences)
{
    struct Step {
        enum { ShiftDown, ShiftUp, Down, Up, Wait } what;
        // Read by Wait steps alone; expected and toggle are compared just for Down and Up.
        int ms = 0;
        KivoEvent expected = KivoEvent::None;
        bool toggle = false;
    };
    using K = KivoEvent;
    // In the two second case the repeats come 600, 1200 and 2000 ms after the press and must not
    // toggle again. Its release gives None, while the release after 300 ms gives OtherKeyUp.
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"short press", {{Step::ShiftDown}, {Step::Down, 0, K::MuteKeyDown, true}, {Step::Wait, 300}, {Step::Up, 0, K::OtherKeyUp, false}}},
        {"held two seconds",
         {{Step::ShiftDown},
          {Step::Down, 0, K::MuteKeyDown, true},
          {Step::Wait, 600}, {Step::Down, 0, K::OtherKeyDown, false},
          {Step::Wait, 600}, {Step::Down, 0, K::OtherKeyDown, false},
          {Step::Wait, 800}, {Step::Down, 0, K::OtherKeyDown, false},
          {Step::Up, 0, K::None, false}}},
        {"without shift", {{Step::Down, 0, K::OtherKeyDown, false}, {Step::Up, 0, K::OtherKeyUp, false}}},
        {"release then press again",
         {{Step::ShiftDown}, {Step::Down, 0, K::MuteKeyDown, true}, {Step::Up, 0, K::OtherKeyUp, false},
          {Step::Down, 0, K::MuteKeyDown, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MuteEvent::reset();
        KeyState::clear();
        for (const auto& s : c.steps) {
            switch (s.what) {
            case Step::ShiftDown:
                KeyState::setDown(vk::Shift, true);
                break;
            case Step::ShiftUp:
                KeyState::setDown(vk::Shift, false);
                break;
            case Step::Wait:
                pump->clock().advance(static_cast<std::uint32_t>(s.ms));
                break;
            case Step::Down:
            case Step::Up: {
                auto [type, toggle] = key(s.what == Step::Down ? msg::KeyDown : msg::KeyUp, vk::Digit3);
                EXPECT_EQ(type, s.expected);
                EXPECT_EQ(toggle, s.toggle);
                break;
            }
            }
        }
    }
}

} // namespace
