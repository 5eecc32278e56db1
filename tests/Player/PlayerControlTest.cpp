/*
 * Drives the static Player interface against a fake media engine: playing, stopping, volume, mute,
 * pause, bit rate, the shared video window, the events posted, and what creating a player does to
 * the skin value and skin file. A test acts through Player or fires an engine event, then checks
 * the engine's recorded calls, Player::host(), the watchdog phase or the messages in seen.
 * Player's state is shared by all player objects, so startPlayer comes first, and a test that
 * starts a player for each row clears players and calls Player::cleanup before the next row.
 */
#include "tests/Player/PlayerFixture.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using PlayerControlTest = PlayerFixture;

// startPlayer is not called here, so Player::init has not run. stop still reports success, while
// play and createPlayer refuse; a volume of -1 tells "no player" apart from a volume of 0.
TEST_F(PlayerControlTest, WithoutHostNothingHappens)
{
    EXPECT_FALSE(Player::play("rtsp://127.0.0.1/ch1"));
    EXPECT_TRUE(Player::stop());
    EXPECT_EQ(Player::getVolume(), -1);
    EXPECT_EQ(Player::getProgress(), 0);
    EXPECT_FALSE(Player::isMute());
    Player::toggleMute();
    EXPECT_FALSE(Player::isMute());
    EXPECT_EQ(Player::createPlayer("p", 0, 0, 240, 180, nullptr, nullptr), nullptr);
}

TEST_F(PlayerControlTest, StoredVolumeIsGivenAfterCreationAndSavedAtCleanup)
{
    // The row without a setting must come first: startSettings can write a stored volume but does
    // not remove one. It expects the default, 60.
    const struct {
        std::optional<std::string> setting;
        int volume;
    } cases[] = {{std::nullopt, 60}, {"35", 35}};
    for (const auto& c : cases) {
        // The loaded settings are dropped so that startSettings reads the store again, this time
        // with the row's volume in it.
        PropertyManager::cleanup();
        PhoneManager::cleanup();
        startSettings(c.setting);
        ASSERT_NE(startPlayer(), nullptr);
        // Loud while being made, then the stored volume.
        EXPECT_EQ(engine->count("setVolume"), 2);
        EXPECT_EQ(engine->calls().back(), "setVolume " + std::to_string(c.volume));
        EXPECT_EQ(Player::getVolume(), c.volume);
        Player::decreaseVolume();
        players.clear();
        Player::cleanup();
        // One step down is 20, so 60 is saved as 40 and 35 as 15. The value saved is the one in
        // force at cleanup, not the one loaded at the start.
        EXPECT_EQ(PropertyManager::getProperty("Volume"), std::to_string(c.volume - 20));
    }
}

TEST_F(PlayerControlTest, PlayIgnoresTheAddressAlreadyLoadedUntilStopped)
{
    ASSERT_NE(startPlayer(), nullptr);
    const std::string url = "rtsp://127.0.0.1/ch7-240?vid=V";
    EXPECT_TRUE(Player::play(url));
    // The address equals the one already loaded, so play answers false and the engine gets no
    // second setUrl that would interrupt the stream.
    EXPECT_FALSE(Player::play(url));
    EXPECT_EQ(engine->count("setUrl"), 1);
    EXPECT_EQ(PlayerWatchdogs::phase(), PlaybackPhase::Connecting);

    // stop empties currentUrl, returns the phase to Idle and disarms the progress check. The
    // emptied address is what lets the same url be loaded again below.
    EXPECT_TRUE(Player::stop());
    EXPECT_EQ(engine->count("stop"), 1);
    EXPECT_EQ(Player::host()->currentUrl, "");
    EXPECT_EQ(PlayerWatchdogs::phase(), PlaybackPhase::Idle);
    EXPECT_FALSE(PlayerWatchdogs::armed(&PlayerWatchdogs::progressCheck));

    EXPECT_TRUE(Player::play(url));
    EXPECT_EQ(engine->count("setUrl"), 2);
    // The empty address is loaded too, and counts down like any other.
    EXPECT_TRUE(Player::play(""));
    // The fake writes a call as its name, a space and the argument, so an empty address leaves
    // only the trailing space.
    EXPECT_EQ(engine->calls().back(), "setUrl ");
    EXPECT_TRUE(PlayerWatchdogs::armed(&PlayerWatchdogs::progressCheck));
}

TEST_F(PlayerControlTest, VolumeStepsAndMute)
{
    ASSERT_NE(startPlayer(), nullptr);
    // Steps of 20 are held within 0 to 100: 90 up gives 110, cut to 100, and 15 down gives -5, cut
    // to 0. A start already at or past the limit, such as 130 going up, is set to the limit
    // without a call to the engine.
    const struct {
        int from;
        bool up;
        int to;
        bool sent;
    } cases[] = {{90, true, 100, true}, {100, true, 100, false}, {130, true, 100, false},
                 {15, false, 0, true},  {0, false, 0, false},    {-5, false, 0, false},
                 {60, true, 80, true},  {60, false, 40, true}};
    for (const auto& c : cases) {
        // Written straight into the host to reach starting values such as 130 and -5. The recorded
        // calls are then cleared so that the count covers this one step.
        Player::host()->volume = c.from;
        engine->clearCalls();
        c.up ? Player::increaseVolume() : Player::decreaseVolume();
        EXPECT_EQ(Player::host()->volume, c.to) << c.from << (c.up ? " up" : " down");
        EXPECT_EQ(engine->count("setVolume"), c.sent ? 1 : 0) << c.from;
    }

    Player::muteVolume(true);
    EXPECT_TRUE(Player::isMute());
    EXPECT_TRUE(engine->muted());
    Player::toggleMute();
    EXPECT_FALSE(Player::isMute());
    EXPECT_FALSE(engine->muted());
}

TEST_F(PlayerControlTest, PauseAndResumeFollowTheEngine)
{
    ASSERT_NE(startPlayer(), nullptr);
    EXPECT_TRUE(Player::pause());
    EXPECT_TRUE(Player::resume());
    // From here the engine refuses: first it cannot pause, then it fails altogether. pause and
    // resume must pass that on as false.
    engine->setCanPause(false);
    EXPECT_FALSE(Player::pause());
    engine->setFailing(true);
    EXPECT_FALSE(Player::resume());
}

TEST_F(PlayerControlTest, BitRateChangeWithoutAnAlternateAddressDoesNothing)
{
    ASSERT_NE(startPlayer(), nullptr);
    ASSERT_TRUE(Player::play("rtsp://127.0.0.1/ch1-240"));
    engine->clearCalls();
    // With no alternate address there is nothing to switch to, so the running stream must be
    // neither stopped nor reloaded.
    Player::setCurrentBitRate(128000);
    EXPECT_TRUE(engine->calls().empty());
    EXPECT_EQ(Player::host()->currentUrl, "rtsp://127.0.0.1/ch1-240");

    Player::host()->alternateUrl = "rtsp://127.0.0.1/ch1-lo";
    // The bit rate is the same as before, so it is the alternate address alone that makes the
    // difference.
    Player::setCurrentBitRate(128000);
    EXPECT_EQ(engine->calls().back(), "setUrl rtsp://127.0.0.1/ch1-lo");
}

TEST_F(PlayerControlTest, LaterPlayersShareTheFirstWindowAndOnlyMoveIt)
{
    Player* first = startPlayer(240, 180);
    ASSERT_NE(first, nullptr);
    // The fixture overwrites engine whenever another one is made, so keeping the first pointer
    // lets the comparison below detect a second engine.
    plat::FakeMediaEngine* made = engine;
    const plat::WindowId video = made->videoWindow();
    ASSERT_NE(video, 0u);
    EXPECT_EQ(windows->window(video)->rect(), plat::Rect::fromSize(0, 0, 240, 180));
    EXPECT_TRUE(windows->window(video)->visible());

    Player* second = addPlayer("WMP320x240_BS", 0, 5, 320, 240);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(engine, made); // no new engine
    EXPECT_EQ(first->render(nullptr, 0), 0);
    // The second player was created as 320 x 240, yet after its render the window has only moved
    // to (-40, -30) and still measures 240 x 180, the first player's size.
    second->setPosition(-40, -30, false);
    EXPECT_EQ(second->render(nullptr, 0), 0);
    EXPECT_EQ(windows->window(video)->rect(), plat::Rect::fromSize(-40, -30, 240, 180));

    // show belongs to no single player: it hides the one window that both of them use.
    Player::show(false);
    EXPECT_FALSE(windows->window(video)->visible());
}

TEST_F(PlayerControlTest, TapOnTheVideoIsATapEventFromTheVideo)
{
    ASSERT_NE(startPlayer(), nullptr);
    const plat::Rect client = windows->window(main)->rect();
    // The tap is given in screen coordinates, 12 right of and 34 below the main window's corner.
    // The event carries the position within the window, so the corner has to be subtracted again
    // to give (12, 34).
    windows->tap({client.left + 12, client.top + 34});
    pump->runUntilIdle();
    ASSERT_EQ(countOf(KivoEvent::Tap), 1);
    for (const auto& s : seen) {
        if (s.id == toNumber(KivoEvent::Tap)) {
            EXPECT_EQ(s.w, 256u);
            EXPECT_EQ(s.l, plat::makeLong(12, 34));
        }
    }
}

TEST_F(PlayerControlTest, MediaEndComesFromThePlayStateOrFromEndOfStreamOnOneDevice)
{
    // Each device takes the end from one source and ignores the other: VOGU100 from the play
    // state, PA10A1 from the end of the stream. Listening to both could announce the same end
    // twice.
    const struct {
        const char* device;
        bool fromPlayState;
        int posted;
    } cases[] = {{"VOGU100", true, 1}, {"VOGU100", false, 0}, {"PA10A1", true, 0}, {"PA10A1", false, 1}};
    for (const auto& c : cases) {
        plat::DeviceProfile profile;
        profile.set(plat::DeviceProfile::kOem, c.device);
        plat::DeviceProfile::install(profile);
        Utils::cleanUp(); // forget the device name read before
        ASSERT_NE(startPlayer(), nullptr);
        // Messages from creating the player and from the row before are dropped, since the count
        // below must be exactly 0 or 1.
        clearSeen();
        if (c.fromPlayState)
            engine->firePlayState(plat::MediaPlayState::MediaEnded);
        else
            engine->fireEndOfStream();
        pump->runUntilIdle();
        EXPECT_EQ(countOf(KivoEvent::MediaEnded), c.posted) << c.device << " " << c.fromPlayState;
        players.clear();
        Player::cleanup();
    }
}

// ---- Creation, the skin value and the skin file

TEST_F(PlayerControlTest, SkinValuePointsAtTheSkinFileOnlyWhileTheEngineIsMade)
{
    const std::optional<plat::RegValue> before = skinValue();
    ASSERT_TRUE(before);
    std::optional<plat::RegValue> during;
    // The hook runs inside the engine factory, the one moment at which the temporary value can be
    // seen. If it never ran, during stays empty and the check below fails.
    onEngineMade = [&] { during = skinValue(); };
    ASSERT_NE(startPlayer(), nullptr);
    ASSERT_TRUE(during);
    EXPECT_EQ(during->asString(), skinPath().string());
    EXPECT_EQ(skinValue(), before);
}

TEST_F(PlayerControlTest, SkinValueIsRestoredWhenCreationFails)
{
    const std::optional<plat::RegValue> before = skinValue();
    // The factory now returns null. The skin value has been changed by then, so the failure path
    // has to put it back as well.
    failEngine = true;
    EXPECT_EQ(startPlayer(), nullptr);
    EXPECT_EQ(skinValue(), before);
    // The window was made: a later create answers that it exists, without retrying.
    failEngine = false;
    Player* later = addPlayer("again", 0, 0, 240, 180);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(engine, nullptr);
    // The player exists but has no engine: the volume reads -1 as if there were no player, while
    // play still accepts an address.
    EXPECT_EQ(Player::getVolume(), -1);
    EXPECT_TRUE(Player::play("rtsp://127.0.0.1/ch1"));
}

TEST_F(PlayerControlTest, WithoutTheSkinValueNoPlayerCanBeMade)
{
    plat::RegKey k;
    ASSERT_EQ(plat::RegistryStore::shared()->openKey(plat::RegRoot::LocalMachine, plat::RegistryStore::kPlayerSkinsKey,
                                                     k),
              plat::RegStatus::Ok);
    ASSERT_EQ(k.deleteValue(plat::RegistryStore::kPlayerSkinValue), plat::RegStatus::Ok);
    // Unlike a failed engine, a missing skin value refuses the second attempt too, and no engine
    // is made in either.
    EXPECT_EQ(startPlayer(), nullptr);
    EXPECT_EQ(addPlayer("again", 0, 0, 240, 180), nullptr);
    EXPECT_EQ(engine, nullptr);
}

TEST_F(PlayerControlTest, SkinFileIsWrittenOnceForTheFirstPlayersSize)
{
    // A fixed time makes the Created line predictable. 4 March 2007 is written month first, as
    // 03/04/2007, and the whole stamp is 22 characters long, the 22 added in the size check below.
    Debug::setTimeSource([] { return Debug::LocalTime{2007, 3, 4, 5, 6, 7}; });
    ASSERT_NE(startPlayer(240, 180), nullptr);
    Debug::setTimeSource(nullptr);

    // Opened as binary so that the library does not turn carriage returns into plain line ends and
    // hide them from the check below.
    std::ifstream in(skinPath(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The 1,112-character template with its seven fields filled.
    EXPECT_EQ(text.size(), 1112u - 14 + 22 + 14);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
    std::vector<std::string> lines;
    std::istringstream split(text);
    for (std::string line; std::getline(split, line);)
        lines.push_back(line);
    // The text ends in two newlines. getline yields the empty line between them but nothing after
    // the last one, so the 44 lines have indexes 0 to 43 and the last is empty.
    ASSERT_EQ(lines.size(), 44u);
    EXPECT_EQ(lines[0], "[Pocket WMP Skin File v9.0.1]");
    EXPECT_EQ(lines[2], "// Created: 03/04/2007    05:06:07");
    EXPECT_EQ(lines[7], "    Dimensions  240, 180    96");
    EXPECT_EQ(lines[38], "[ Video ]");
    EXPECT_EQ(lines[42], "0,0,240,180");
    EXPECT_EQ(lines[43], "");

    // A later player in the same run leaves the file alone.
    std::filesystem::remove(skinPath());
    // The file was removed first so that writing it again would show. The existing video window
    // keeps the first player's size, so the skin needs no new dimensions.
    ASSERT_NE(addPlayer("WMP320x240_BS", 0, 5, 320, 240), nullptr);
    EXPECT_FALSE(std::filesystem::exists(skinPath()));
}

TEST_F(PlayerControlTest, MissingApplicationFolderIsMadeForTheSkinFile)
{
    // The folder is gone before the first player is made, so creating the player has to make the
    // folder before it can write the file.
    std::filesystem::remove_all(home);
    ASSERT_NE(startPlayer(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(skinPath()));
}

} // namespace
