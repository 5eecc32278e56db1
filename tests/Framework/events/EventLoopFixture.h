#pragma once

#include "Framework/events/Events.h"
#include "Framework/events/MuteEvent.h"
#include "platform/core/EventLoop.h"
#include "platform/core/HeadlessPump.h"
#include "platform/core/KeyState.h"
#include "testing/rig/HeadlessRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A main window on a fresh loop with a virtual clock, recording every message
// its procedure receives.
class EventLoopFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        MuteEvent::reset();
        ASSERT_TRUE(rig.start(rigOptions())) << rig.error();
        pump = &rig.pump();
        window = rig.main();
    }
    void TearDown() override { rig.stop(); }
    // What the rig starts with; a fixture adds the services its tests need.
    virtual rig::HeadlessRig::Options rigOptions() const
    {
        return {.window = rig::HeadlessRig::MainWindow::OnLoop, .events = true};
    }
    static plat::EventLoop& loop() { return plat::EventLoop::instance(); }

    // Takes the next raw message without dispatching it.
    bool take(plat::Message& m) { return loop().peekMessage(m, true) && m.id != plat::msg::Quit; }

    rig::HeadlessRig rig;
    plat::HeadlessPump* pump = nullptr;
    plat::WindowId window = 0;
    std::vector<plat::Message>& received = rig.messages();
};
