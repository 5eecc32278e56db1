#pragma once

#include "Framework/base/Utils.h"
#include "Framework/events/Callback.h"
#include "Framework/events/Event.h"
#include "Framework/events/Events.h"
#include "Framework/service/Logging.h"
#include "Framework/ui/GlobalEventRegistry.h"
#include "platform/core/EventLoop.h"
#include "platform/core/HeadlessPump.h"
#include "platform/shell/ScriptedMessageBoxAnswerer.h"
#include "testing/rig/HeadlessRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A main window on a fresh loop with a virtual clock, the timer table, the
// usage log and recorded alerts.
class HandlerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.start(rigOptions())) << rig.error();
        pump = &rig.pump();
        window = rig.main();
        answerer = &rig.alerts();
    }
    void TearDown() override
    {
        pump->runUntilIdle();
        rig.stop();
    }
    // What the rig starts with; a fixture adds what its tests need.
    virtual rig::HeadlessRig::Options rigOptions() const
    {
        return rig::HeadlessRig::asApplication({.window = rig::HeadlessRig::MainWindow::OnLoop});
    }

    // Delivers an event the way the application does to controls outside a
    // screen; true when a handler took it.
    static bool deliverGlobally(KivoEvent type, std::intptr_t param0 = 0)
    {
        Event e(type);
        e.addParam(param0);
        bool handled = false;
        GlobalEventRegistry::handleRegisteredEvent(&e, handled, nullptr);
        return handled;
    }
    // Messages of the usage-log records called `name`, oldest first.
    static std::vector<std::string> logged(const std::string& name)
    {
        std::vector<std::string> out;
        for (int i = 0; i < Logging::getLogCount(); ++i) {
            auto r = Logging::getLogInfo(i);
            if (r && r->name == name)
                out.push_back(r->message);
        }
        return out;
    }

    rig::HeadlessRig rig;
    plat::HeadlessPump* pump = nullptr;
    plat::WindowId window = 0;
    plat::ScriptedMessageBoxAnswerer* answerer = nullptr;
};
