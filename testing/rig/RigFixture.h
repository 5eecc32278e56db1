#pragma once

#include "platform/core/HeadlessPump.h"
#include "platform/shell/ScriptedMessageBoxAnswerer.h"
#include "platform/window/WindowSystem.h"
#include "testing/rig/HeadlessRig.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace rig {

// A test on a headless rig started with rigOptions() before each test and
// stopped after it; the rig's parts under the names the tests use (null or
// empty where the options leave a part out).
class RigFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.start(rigOptions())) << rig.error();
        if (rig.hasHome())
            home = rig.home().path();
        pump = &rig.pump();
        windows = rig.hasWindows() ? &rig.windows() : nullptr;
        main = rig.main();
        answerer = rig.hasAlerts() ? &rig.alerts() : nullptr;
    }
    void TearDown() override { rig.stop(); }
    virtual HeadlessRig::Options rigOptions() const = 0;

    HeadlessRig rig;
    std::filesystem::path home;
    plat::HeadlessPump* pump = nullptr;
    plat::WindowSystem* windows = nullptr;
    plat::WindowId main = 0;
    plat::ScriptedMessageBoxAnswerer* answerer = nullptr;
};

} // namespace rig
