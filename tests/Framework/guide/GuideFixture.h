/*
 * Sets up the guide with its settings, icons and images in a temporary home, and gives tests short
 * ways to feed it scripted answers. An answer starts as a list of EntrySpec, becomes a service
 * response in lineupAnswer(), is wrapped by record() and reaches the guide through the same
 * handler a real response would use. GuideTestAccess opens the private state for checks that the
 * public functions do not allow. The managers are process-wide, so SetUp() and TearDown() must
 * bracket each test.
 */
#pragma once

#include "tests/Framework/service/TempHomeFixture.h"

#include "Debug/Debug.h"
#include "Framework/base/PropertyManager.h"
#include "Framework/base/Utils.h"
#include "Framework/events/Callback.h"
#include "Framework/events/CallbackData.h"
#include "Framework/guide/Guide.h"
#include "Framework/guide/IconManager.h"
#include "Framework/service/PhoneManager.h"
#include "Framework/ui/ImageManager.h"
#include "bindings/KivoTalk/ExceptionType.h"
#include "bindings/KivoTalk/SimpleResponseType.h"
#include "platform/core/KeyState.h"
#include "platform/gfx/DrawContext.h"
#include "platform/gfx/PngEncoder.h"
#include "platform/gfx/Surface.h"
#include "platform/shell/ScriptedMessageBoxAnswerer.h"

#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// Reaches the guide's private state.
struct GuideTestAccess {
    // Dereferences the instance directly, so these helpers may be used only between Guide::init()
    // and Guide::cleanup().
    static Guide& guide() { return *Guide::instance; }
    static bool requested(int lineupId) { return guide().findLineupRequest(lineupId); }
    static bool cachePending() { return guide().cachePending; }
    static GuideLineup* find(int id) { return guide().findLineup(id); }
    static void store(std::unique_ptr<GuideLineup> lineup)
    {
        // The id is read before the move. In a single call the order in which arguments are
        // evaluated is not fixed, and the pointer could already be empty when its id is read.
        const int id = lineup->id;
        guide().storeLineup(id, std::move(lineup));
    }
    static BookmarkList& bookmarks() { return guide().menuItems; }
    static std::size_t lineupCount() { return guide().lineups.size(); }
};

// One entry of a scripted lineup answer.
struct EntrySpec {
    // Just id and name have to be given: {12, "News", true} is a folder, and {41, "Locked", false,
    // false, true} is a premium channel without schedule.
    int id;
    std::string name;
    bool folder = false;
    bool schedule = false;
    bool premium = false;
    int icon = -1;
};

// The guide, the icon manager and the image manager over a temporary
// application folder, with settings and the timer table.
class GuideFixture : public TempHomeFixture {
protected:
    // Stands in for the application: runs the timer table's records.
    rig::HeadlessRig::Options rigOptions() const override
    {
        // Extends the base options instead of replacing them. Alerts are needed for the answerer
        // that SetUp() fetches, timers for waits that run on the test clock.
        rig::HeadlessRig::Options options = TempHomeFixture::rigOptions();
        options.alerts = options.timers = options.utils = true;
        return options;
    }
    void SetUp() override
    {
        TempHomeFixture::SetUp();
        answerer = &rig.alerts();
        PhoneManager::init();
        ASSERT_TRUE(PropertyManager::init());
        ASSERT_TRUE(ImageManager::init());
        // The image manager is given the address of a member of this fixture, so it has to be
        // cleaned up before the fixture is destroyed.
        ImageManager::setDC(&dc);
        ASSERT_TRUE(Guide::init());
        ASSERT_TRUE(IconManager::init());
        Utils::setCurrentScreen(ScreenType::MainMenuScreen);
    }
    void TearDown() override
    {
        // A test that called startLog() but failed before logText() leaves the log open, inside a
        // home folder that is about to go.
        if (Debug::isOpen())
            Debug::closeLog();
        // The managers are taken down in the reverse order of SetUp(), so that none outlives one
        // it was started on top of.
        IconManager::cleanup();
        Guide::cleanup();
        ImageManager::cleanup();
        PropertyManager::cleanup();
        PhoneManager::cleanup();
        Utils::setChannel(-1);
        plat::KeyState::clear();
        TempHomeFixture::TearDown();
    }

    // The caller owns the result. Handlers take a raw pointer, so tests pass it on with release().
    static std::unique_ptr<CallbackData> record(void* data, KivoTalk::SimpleResponseType response)
    {
        auto r = std::make_unique<CallbackData>();
        r->data = data;
        r->response = std::make_unique<KivoTalk::SimpleResponseType>(std::move(response));
        return r;
    }
    static KivoTalk::SimpleResponseType lineupAnswer(std::initializer_list<EntrySpec> entries)
    {
        KivoTalk::SimpleResponseType r;
        KivoTalk::LineupFolderType& folder = r.lineup.emplace();
        folder.entries.emplace();
        for (const EntrySpec& e : entries) {
            std::unique_ptr<KivoTalk::LineupEntryType> element;
            // The element's type, not a flag, tells the guide whether an entry is a folder or a
            // channel.
            if (e.folder)
                element = std::make_unique<KivoTalk::LineupFolderType>();
            else
                element = std::make_unique<KivoTalk::LineupChannelType>();
            element->id = e.id;
            element->name = e.name;
            // The channel number is set to the id, so a test that needs them to differ must build
            // its entry by hand.
            element->number = e.id;
            element->iconId = e.icon;
            element->hasSchedule = e.schedule;
            element->premium = e.premium;
            KivoTalk::Object::arrayAddDataObject(folder.entries, std::move(element));
        }
        return r;
    }
    // Hands the guide a lineup answer for `lineupId` inside `parentId`.
    static void answerLineup(int lineupId, int parentId, std::initializer_list<EntrySpec> entries)
    {
        // The request data packs both ids, which is how the handler learns which lineup the answer
        // belongs to and where it hangs; -1 stands for no parent.
        Guide::onLineupResponseSuccess(
            record(Guide::packLineupRequest(lineupId, parentId), lineupAnswer(entries)).release());
    }
    static std::vector<std::string> names(const GuideLineup& lineup)
    {
        std::vector<std::string> out;
        for (const auto& c : lineup.channels)
            out.push_back(std::to_string(c->id) + " " + c->name);
        return out;
    }
    // Encodes an image of 4 by 3 pixels in a single colour.
    static std::vector<std::uint8_t> png(std::uint32_t colour)
    {
        plat::Surface s(4, 3);
        s.fill(colour);
        return plat::encodePng(s, plat::PngFormat::Rgba);
    }
    std::filesystem::path cache() const { return home / "cache"; }
    // The debug log, kept in the test's home from here on.
    void startLog()
    {
        // The folder is created first, since a fresh home need not have one for the log.
        std::filesystem::create_directories(home / "log");
        ASSERT_TRUE(Debug::opengLog(home / "log"));
    }
    // What was logged since startLog; the log is closed.
    static std::string logText()
    {
        const std::filesystem::path path = Debug::logPath();
        // Closed before reading, so that buffered lines are in the file. A second call needs a new
        // startLog().
        Debug::closeLog();
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Declared before dc, which is built on it: members are constructed in this order and
    // destroyed in the reverse one.
    plat::Surface surface{4, 4};
    plat::DrawContext dc{surface};
    // Borrowed from the rig in SetUp(); not owned here.
    plat::ScriptedMessageBoxAnswerer* answerer = nullptr;
};
