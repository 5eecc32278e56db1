/*
 * Checks how menu commands reach a soft-key bar through its event handler: which item runs, and
 * which label goes into the log. The fixture builds a bar with one item that has a callback and
 * one that has none, then binds a handler to it. One test sends commands through the global event
 * route and lets the callback delay pass; the other shows when a command or another event is
 * refused.
 */
#include "tests/Screens/HandlerFixture.h"

#include "Framework/ui/MenuItemFlag.h"
#include "Framework/ui/Softkey.h"
#include "Screens/SoftkeyHandler.h"

namespace {

// The callback is a plain function without access to the fixture, so its count is a global that
// must be reset before each use.
int g_runs = 0;
void countRun(void*) { ++g_runs; }

class SoftkeyHandlerTest : public HandlerFixture {
protected:
    void SetUp() override
    {
        HandlerFixture::SetUp();
        g_runs = 0;
        keys = std::make_unique<Softkey>();
        keys->addMenuItem("Guide", 0x1 | MenuItemFlag::Callback, Softkey::kLeft, KivoEvent::None, countRun, nullptr);
        keys->addMenuItem("Help", 0x1, Softkey::kRight, KivoEvent::None, nullptr, nullptr); // no action
        auto handler = std::make_unique<SoftkeyHandler>();
        handler->control = keys.get();
        keys->setEventHandler(std::move(handler));
        // Drops log entries made during set-up, so the tests see just their own.
        Logging::takeLogs();
    }
    void TearDown() override
    {
        keys.reset();
        HandlerFixture::TearDown();
    }
    std::unique_ptr<Softkey> keys;
};

TEST_F(SoftkeyHandlerTest, MenuCommandsRunTheirItemAndAreRecorded)
{
    const int guide = keys->getLeftItems()[0]->commandId;
    const int help = keys->getRightItems()[0]->commandId;
    const struct {
        const char* name;
        std::intptr_t param;
        int runs;
        const char* label;
    } cases[] = {
        {"an item's command", guide, 1, "Guide"},
        {"high word cut off", (std::intptr_t{0x7} << 16) | guide, 1, "Guide"},
        {"an item without action", help, 0, "Help"},
        {"no such item", 999, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_runs = 0;
        Logging::takeLogs();
        EXPECT_TRUE(deliverGlobally(KivoEvent::MenuCommand, c.param));
        // The callback runs after a delay on the pump's clock, so the count is read once that time
        // has passed.
        pump->advance(Softkey::kCallbackDelayMs);
        EXPECT_EQ(g_runs, c.runs);
        EXPECT_EQ(logged("command.fired"), (std::vector<std::string>{c.label}));
    }
}

TEST_F(SoftkeyHandlerTest, OtherEventsAndOtherControlsAreNotTaken)
{
    SoftkeyHandler handler;
    EXPECT_FALSE(handler.handleEvent(nullptr));
    Event menu(KivoEvent::MenuCommand);
    menu.addParam(510);
    EXPECT_FALSE(handler.handleEvent(&menu)); // bound to nothing
    Control plain;
    handler.control = &plain;
    EXPECT_FALSE(handler.handleEvent(&menu)); // not a soft-key bar

    EXPECT_FALSE(deliverGlobally(KivoEvent::Back));
    EXPECT_TRUE(logged("command.fired").empty());
}

} // namespace
