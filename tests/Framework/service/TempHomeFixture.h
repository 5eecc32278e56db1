#pragma once

#include "testing/harness/TempHome.h"
#include "Framework/events/Events.h"
#include "platform/core/EventLoop.h"
#include "platform/core/HeadlessPump.h"
#include "platform/device/Telephony.h"
#include "platform/store/AppFolder.h"
#include "platform/store/RegistryStore.h"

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
        tempHome = std::make_unique<harness::TempHome>("dravik-settings");
        home = tempHome->path();
        plat::Telephony::instance().configure(plat::TelephonyProfile{});

        loop().reset();
        Events::setRendering(false);
        pump = std::make_unique<plat::HeadlessPump>();
        window = loop().createWindow([this](plat::WindowId, plat::MsgId id, plat::WParam w, plat::LParam) {
            received.push_back({id, w});
            return plat::LResult{0};
        });
        Events::setWindow(window);
    }
    void TearDown() override
    {
        Events::setWindow(0);
        pump.reset();
        loop().reset();
        plat::Telephony::instance().configure(plat::TelephonyProfile{});
        tempHome.reset();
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
    std::vector<std::uintptr_t> argsOf(KivoEvent type) const
    {
        std::vector<std::uintptr_t> out;
        for (const auto& [id, w] : received) {
            if (id == toNumber(type))
                out.push_back(w);
        }
        return out;
    }
    int countOf(plat::MsgId id) const
    {
        int n = 0;
        for (const auto& r : received)
            n += r.first == id;
        return n;
    }

    std::filesystem::path home;
    std::unique_ptr<harness::TempHome> tempHome;
    std::unique_ptr<plat::HeadlessPump> pump;
    plat::WindowId window = 0;
    std::vector<std::pair<plat::MsgId, plat::WParam>> received;
};
