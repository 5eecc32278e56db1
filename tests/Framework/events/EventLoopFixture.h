#pragma once

#include "Framework/events/Events.h"
#include "Framework/events/MuteEvent.h"
#include "platform/core/EventLoop.h"
#include "platform/core/HeadlessPump.h"
#include "platform/core/KeyState.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A main window on a fresh loop with a virtual clock, recording every message
// its procedure receives.
class EventLoopFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        loop().reset();
        plat::KeyState::clear();
        MuteEvent::reset();
        Events::setRendering(false);
        pump = std::make_unique<plat::HeadlessPump>();
        window = loop().createWindow([this](plat::WindowId, plat::MsgId id, plat::WParam w, plat::LParam l) {
            received.push_back(plat::Message{window, id, w, l, 0});
            return plat::LResult{0};
        });
        Events::setWindow(window);
    }
    void TearDown() override
    {
        Events::setWindow(0);
        pump.reset();
        loop().reset();
    }
    static plat::EventLoop& loop() { return plat::EventLoop::instance(); }

    // Takes the next raw message without dispatching it.
    bool take(plat::Message& m) { return loop().peekMessage(m, true) && m.id != plat::msg::Quit; }

    std::unique_ptr<plat::HeadlessPump> pump;
    plat::WindowId window = 0;
    std::vector<plat::Message> received;
};
