#pragma once

#include "Framework/base/Utils.h"
#include "Framework/events/Callback.h"
#include "Framework/events/Event.h"
#include "Framework/events/Events.h"
#include "Framework/events/GlobalEventRegistry.h"
#include "Framework/service/Logging.h"
#include "platform/core/EventLoop.h"
#include "platform/core/HeadlessPump.h"
#include "platform/shell/ScriptedMessageBoxAnswerer.h"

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
        plat::EventLoop::instance().reset();
        pump = std::make_unique<plat::HeadlessPump>();
        window = plat::EventLoop::instance().createWindow([](plat::WindowId, plat::MsgId id, plat::WParam w, plat::LParam) {
            if (id == toNumber(KivoEvent::RunCallback))
                Callback::deliver(w);
            return plat::LResult{0};
        });
        Events::setWindow(window);
        ASSERT_TRUE(Utils::init(window, nullptr));
        ASSERT_TRUE(Callback::initCallbacks(window));
        ASSERT_TRUE(Logging::init());
        answerer = std::make_unique<plat::ScriptedMessageBoxAnswerer>();
    }
    void TearDown() override
    {
        pump->runUntilIdle();
        answerer.reset();
        Logging::cleanup();
        Callback::cleanupCallbacks();
        Utils::cleanUp();
        Events::setWindow(0);
        pump.reset();
        plat::EventLoop::instance().reset();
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

    std::unique_ptr<plat::HeadlessPump> pump;
    plat::WindowId window = 0;
    std::unique_ptr<plat::ScriptedMessageBoxAnswerer> answerer;
};
