#pragma once

#include "Framework/events/Events.h"
#include "platform/core/EventLoop.h"
#include "platform/core/HeadlessPump.h"
#include "platform/device/Telephony.h"
#include "platform/store/AppFolder.h"
#include "platform/store/RegistryStore.h"
#include "testing/rig/HeadlessRig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A temporary DRAVIKTV_HOME with its own registry store, a working simulated
// phone, and a main window on a fresh loop with a virtual clock that records
// the application events it receives.
class TempHomeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.start(rigOptions())) << rig.error();
        home = rig.home().path();
        pump = &rig.pump();
        window = rig.main();
    }
    void TearDown() override { rig.stop(); }
    // What the rig starts with; a fixture adds the services its tests need.
    virtual rig::HeadlessRig::Options rigOptions() const
    {
        return {.home = "dravik-settings", .window = rig::HeadlessRig::MainWindow::OnLoop, .events = true};
    }

    static plat::EventLoop& loop() { return plat::EventLoop::instance(); }
    std::shared_ptr<plat::RegistryStore> store() { return plat::RegistryStore::shared(); }
    // A new store over the same folder: what the next run reads.
    void restart() { plat::RegistryStore::setShared(plat::RegistryStore::create(plat::AppFolder::path())); }

    void setString(std::string_view key, std::string_view name, std::string_view value)
    {
        plat::RegKey k;
        ASSERT_EQ(store()->createKey(plat::RegRoot::LocalMachine, key, k), plat::RegStatus::Ok);
        ASSERT_EQ(k.setValue(name, plat::RegValue::fromString(value)), plat::RegStatus::Ok);
    }
    std::optional<plat::RegValue> storedValue(std::string_view key, std::string_view name)
    {
        plat::RegKey k;
        plat::RegValue v;
        if (store()->openKey(plat::RegRoot::LocalMachine, key, k) != plat::RegStatus::Ok ||
            k.getValue(name, v) != plat::RegStatus::Ok)
            return std::nullopt;
        return v;
    }

    // The arguments of every event `type` dispatched so far, in order.
    std::vector<std::uintptr_t> argsOf(KivoEvent type) const { return rig.params(toNumber(type)); }
    int countOf(plat::MsgId id) const { return rig.count(id); }

    rig::HeadlessRig rig;
    std::filesystem::path home;
    plat::HeadlessPump* pump = nullptr;
    plat::WindowId window = 0;
    std::vector<plat::Message>& received = rig.messages();
};
