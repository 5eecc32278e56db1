/*
 * Gives each test a fresh window system whose backend needs no real screen. SetUp builds the pump,
 * the backend and the main window; the recorder procedure appends each message it gets to a shared
 * list, and take() pumps the loop and hands that list over. Input and posted messages therefore
 * show up in a test only after it has pumped.
 */
#pragma once

#include "platform/core/EventLoop.h"
#include "platform/core/HeadlessPump.h"
#include "platform/core/KeyState.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A headless window system on a virtual clock with a main window that
// records what reaches it.
class HeadlessWindows : public ::testing::Test {
protected:
    struct Seen {
        plat::WindowId window;
        plat::MsgId id;
        plat::WParam w;
        plat::LParam l;
    };

    void SetUp() override
    {
        // The event loop and key state are shared by the whole process, so they are cleared here
        // and again in TearDown; otherwise a key left down would leak into the next test.
        plat::EventLoop::instance().reset();
        plat::KeyState::clear();
        pump = std::make_unique<plat::HeadlessPump>();
        auto backend = std::make_unique<plat::HeadlessBackend>();
        // Keep the raw pointer before the move: the window system owns the backend from then on,
        // and this pointer is valid only as long as it lives.
        headless = backend.get();
        windows = std::make_unique<plat::WindowSystem>(std::move(backend), displayConfig());
        ASSERT_TRUE(windows->open());
        // The class has to exist before the window, since creating one with an unregistered class
        // name returns 0.
        windows->registerClass({"DravikTV", 0xFFFFFFFF});
        plat::WindowParams spec;
        spec.kind = plat::WindowKind::Main;
        spec.className = "DravikTV";
        spec.title = "DravikTV";
        spec.proc = recorder();
        main = windows->createWindow(std::move(spec));
        ASSERT_NE(main, 0u);
    }
    void TearDown() override
    {
        windows.reset();
        pump.reset();
        plat::EventLoop::instance().reset();
        plat::KeyState::clear();
    }
    // Called from SetUp and not from a constructor, so a derived fixture's override takes effect.
    virtual plat::DisplayConfig displayConfig() const { return {}; }

    plat::WindowProc recorder()
    {
        // Captures the fixture itself, so a window using this procedure must not outlive it.
        return [this](plat::WindowId w, plat::MsgId id, plat::WParam wp, plat::LParam lp) -> plat::LResult {
            seen.push_back({w, id, wp, lp});
            return 0;
        };
    }
    // What reached the windows since the last call, after pumping.
    std::vector<Seen> take()
    {
        pump->runUntilIdle();
        std::vector<Seen> out;
        out.swap(seen);
        return out;
    }
    // Drains everything: messages with another id are dropped, not kept for a later call.
    std::vector<Seen> takeOnly(plat::MsgId id)
    {
        std::vector<Seen> out;
        for (const auto& s : take()) {
            if (s.id == id)
                out.push_back(s);
        }
        return out;
    }

    std::unique_ptr<plat::HeadlessPump> pump;
    plat::HeadlessBackend* headless = nullptr;
    std::unique_ptr<plat::WindowSystem> windows;
    plat::WindowId main = 0;
    std::vector<Seen> seen;
};
