/*
 * Puts Player on a headless rig with a fake media engine, a fake screen and a virtual clock, and
 * records the messages that reach the main window. SetUp installs an engine factory that passes
 * each engine to the player but keeps a raw pointer, so a test can fire engine events and then
 * advance pump to let timers run. startPlayer has to come before any use of engine. Players made
 * through the fixture belong to it, and they are destroyed before Player::cleanup, the settings
 * and the rig.
 */
#pragma once

#include "Debug/Debug.h"
#include "Framework/base/PropertyManager.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Callback.h"
#include "Framework/events/Events.h"
#include "Framework/service/Logging.h"
#include "Framework/service/PhoneManager.h"
#include "Player/Player.h"
#include "Player/PlayerHost.h"
#include "Player/PlayerScreen.h"
#include "Player/PlayerWatchdogs.h"
#include "platform/core/HeadlessPump.h"
#include "platform/device/DeviceProfile.h"
#include "platform/media/FakeMediaEngine.h"
#include "platform/shell/ScriptedMessageBoxAnswerer.h"
#include "platform/store/RegistryStore.h"
#include "platform/window/WindowSystem.h"
#include "testing/rig/RigFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A screen whose pixels a test decides; counts the reads.
class FakePlayerScreen final : public PlayerScreen {
public:
    bool readable() override { return canRead; }
    std::optional<std::uint32_t> pixel(int x, int y) override
    {
        // Counted before the point is looked up, so unreadable points count as reads too. Without
        // a colour function the point is black; an empty result means that this one point could
        // not be read.
        ++reads;
        return colour ? colour(x, y) : std::optional<std::uint32_t>(0);
    }
    // The centre of this area is (120, 134). Tests that paint a box around the centre depend on
    // these numbers.
    std::optional<plat::Rect> drawingWindowRect() override { return plat::Rect::fromSize(0, 0, 240, 268); }
    void setWaitCursor(bool on) override
    {
        waitCursor = on;
        ++cursorChanges;
    }

    void fill(std::uint32_t c)
    {
        colour = [c](int, int) { return std::optional<std::uint32_t>(c); };
    }

    // false makes the screen as a whole unreadable, which is a different case from colour
    // returning nothing for single points.
    bool canRead = true;
    std::function<std::optional<std::uint32_t>(int, int)> colour;
    bool waitCursor = false;
    int cursorChanges = 0;
    int reads = 0;
};

// A temporary application folder with its seeded registry store, settings, a
// headless window system with the main window on a virtual clock, the timer
// table, scripted alerts, the fake media engine and a fake screen.
class PlayerFixture : public rig::RigFixture {
protected:
    struct Seen {
        plat::MsgId id;
        plat::WParam w;
        plat::LParam l;
        bool duringAlert;
    };

    rig::HeadlessRig::Options rigOptions() const override
    {
        return rig::HeadlessRig::asApplication({.home = "dravik-player"});
    }
    void SetUp() override
    {
        rig.setHandler([this](const plat::Message& m) {
            // Whether an alert is up is noted on delivery, because by the time a test looks at
            // seen the box has closed.
            seen.push_back({m.id, m.wParam, m.lParam, Utils::isMessageBoxUp()});
        });
        // A failed ASSERT leaves only the function it stands in. This wrapper stops here as well,
        // instead of going on with a half-built rig.
        ASSERT_NO_FATAL_FAILURE(RigFixture::SetUp());
        Utils::setOrientation(OrientationType::Portrait);

        // The hook runs first, even when the engine is about to fail, so a test can inspect the
        // state in the middle of creation. On failure engine keeps its previous value.
        plat::MediaEngine::setFactory([this]() -> std::unique_ptr<plat::MediaEngine> {
            if (onEngineMade)
                onEngineMade();
            if (failEngine)
                return nullptr;
            auto e = std::make_unique<plat::FakeMediaEngine>();
            // Kept before ownership passes on. The fixture does not reset it after
            // Player::cleanup, so use it again only once startPlayer has made a new engine.
            engine = e.get();
            return e;
        });
        Player::setScreen(&screen);
        // The channel is read at each call, so a test may change it after SetUp.
        Player::setChannelSource([this] { return channel; });
    }

    void TearDown() override
    {
        // Players go before the shared state they use. The screen pointer and both callbacks refer
        // to this fixture, so they are withdrawn before it is destroyed.
        players.clear();
        Player::cleanup();
        Player::setScreen(nullptr);
        Player::setChannelSource(nullptr);
        plat::MediaEngine::setFactory(nullptr);
        Utils::stopFakeProgress();
        PropertyManager::cleanup();
        PhoneManager::cleanup();
        RigFixture::TearDown();
    }

    // Settings from the store, with `volume` under the settings key when given.
    void startSettings(std::optional<std::string> volume = std::nullopt)
    {
        // The volume has to be in the store before PropertyManager::init, which loads the
        // settings. Without a volume the store is left as it is.
        if (volume) {
            plat::RegKey k;
            ASSERT_EQ(plat::RegistryStore::shared()->createKey(plat::RegRoot::LocalMachine,
                                                               PropertyManager::kSettingsKey, k),
                      plat::RegStatus::Ok);
            ASSERT_EQ(k.setValue("Volume", plat::RegValue::fromString(*volume)), plat::RegStatus::Ok);
        }
        PhoneManager::init();
        ASSERT_TRUE(PropertyManager::init());
    }

    // Player::init and a first 240 x 180 player at the top of the main window.
    Player* startPlayer(int width = 240, int height = 180)
    {
        // EXPECT rather than ASSERT, since ASSERT can only be used in a function that returns
        // void.
        EXPECT_TRUE(Player::init());
        return addPlayer("WMP240x180_P", 0, 0, width, height);
    }
    Player* addPlayer(const std::string& name, int x, int y, int width, int height)
    {
        Player* p = Player::createPlayer(name, x, y, width, height, nullptr, nullptr);
        // A refused creation is returned as null and not kept. Otherwise the fixture takes
        // ownership, and the returned pointer is valid until players is cleared.
        if (p)
            players.emplace_back(p);
        return p;
    }

    // A played address that has buffered to 100 %.
    void playThrough(const std::string& url = "rtsp://127.0.0.1/ch1-240?vid=V")
    {
        ASSERT_TRUE(Player::play(url));
        engine->fireBuffering(true);
        // Progress must reach 100 before buffering ends: ending at 80, for example, does not count
        // as played through. The 50 ms afterwards let the timer notice the change.
        engine->setProgress(100);
        engine->fireBuffering(false);
        pump->advance(50);
        ASSERT_TRUE(PlayerWatchdogs::playedThrough());
    }

    std::optional<plat::RegValue> skinValue()
    {
        plat::RegKey k;
        plat::RegValue v;
        // A missing key and a missing value both give an empty result.
        if (plat::RegistryStore::shared()->openKey(plat::RegRoot::LocalMachine, plat::RegistryStore::kPlayerSkinsKey,
                                                   k) != plat::RegStatus::Ok ||
            k.getValue(plat::RegistryStore::kPlayerSkinValue, v) != plat::RegStatus::Ok)
            return std::nullopt;
        return v;
    }
    static std::filesystem::path skinPath()
    {
        std::filesystem::path p;
        Utils::getSknFileName(p);
        return p;
    }

    // The first parameters of every event `type` seen so far.
    std::vector<long> argsOf(KivoEvent type) const
    {
        // Arrival order is kept, so tests can compare whole sequences and not just counts.
        std::vector<long> out;
        for (const auto& s : seen) {
            if (s.id == toNumber(type))
                out.push_back(static_cast<long>(s.w));
        }
        return out;
    }
    int countOf(KivoEvent type) const { return static_cast<int>(argsOf(type).size()); }
    void clearSeen() { seen.clear(); }

    std::vector<Seen> seen;
    FakePlayerScreen screen;
    std::optional<PlayerChannel> channel;
    plat::FakeMediaEngine* engine = nullptr; // owned by the player host
    bool failEngine = false;
    std::function<void()> onEngineMade;
    std::vector<std::unique_ptr<Player>> players;
};
