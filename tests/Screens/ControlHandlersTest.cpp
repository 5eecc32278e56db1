/*
 * Drives the control handlers with the events a screen delivers and checks the focus, control
 * state, posted events and callbacks that follow. Each test adds controls to a bare screen with
 * make, sends input, usually through deliver, and reads the result; takePosted first empties the
 * queue so that earlier posts do not count. Callbacks run later, so a test must advance pump
 * before it reads g_runs and g_data. These two are shared by the tests, and SetUp resets them.
 */
#include "tests/Screens/ScreenFixture.h"

#include "Framework/ui/Button.h"
#include "Framework/ui/CheckBox.h"
#include "Framework/ui/ListBox.h"
#include "Framework/ui/Scrollable.h"
#include "Framework/ui/TextBox.h"
#include "Screens/ButtonHandler.h"
#include "Screens/CheckBoxHandler.h"
#include "Screens/GuideDescriptionHandler.h"
#include "Framework/guide/GuideView.h"
#include "Screens/ListBoxHandler.h"
#include "Screens/ScrollableHandler.h"

namespace {

// Globals, because the callback is a plain function that gets nothing but a data pointer.
int g_runs = 0;
void* g_data = nullptr;
void countRun(void* data)
{
    ++g_runs;
    g_data = data;
}
// The handlers take their parameters as integers, so a function pointer has to be cast before it
// can be passed.
std::intptr_t fn(CallbackFunction f) { return reinterpret_cast<std::intptr_t>(f); }

class PlainScreen : public Screen {
public:
    PlainScreen() : Screen("PlainScreen") {}
    // The same empty 240 by 268 layout serves every orientation, so a test sees no controls but
    // its own.
    Layout* createLayout(OrientationType) override { return new Layout(240, 268); }
};

class ControlHandlersTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        g_runs = 0;
        g_data = nullptr;
        screen = std::make_unique<PlainScreen>();
        ASSERT_TRUE(screen->selectLayout(OrientationType::Portrait));
        // Drops what the setup logged, so that logged() reports the test's own commands.
        Logging::takeLogs();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the screen goes while the base fixture is still up.
        screen.reset();
        ScreenFixture::TearDown();
    }
    template <typename T>
    T* make(KivoControlType kind, const char* name, int x, int y, int w, int h, EventHandler* handler, int tab = -1)
    {
        // The cast is unchecked, so kind must be the one that belongs to T.
        auto* c = static_cast<T*>(Control::createControl(kind, name, x, y, w, h, screen.get(), handler, tab));
        EXPECT_NE(c, nullptr);
        return c;
    }
    std::unique_ptr<PlainScreen> screen;
};

TEST_F(ControlHandlersTest, ButtonRunsItsCallbackOnlyWhenFocusedOrTappedAndAScreenSwitchCancelsIt)
{
    int data = 0;
    // The address of data is the second parameter and must come back as the callback's argument,
    // checked below through g_data.
    auto* play = make<Button>(KivoControlType::Button, "Play", 20, 30, 60, 20,
                              new ButtonHandler(ButtonAction::Callback, fn(countRun), reinterpret_cast<std::intptr_t>(&data)));
    make<Button>(KivoControlType::Button, "Other", 20, 100, 60, 20, new ButtonHandler, 0);
    screen->setFocus(screen->getControl("Other"));

    EXPECT_FALSE(deliver(*screen, KivoEvent::Tap, 5, 5)); // outside both
    deliver(*screen, KivoEvent::SelectKeyDown);            // "Other" has the focus and no action
    // Longer than the callback delay of 50, so a callback started by mistake would have run by
    // now.
    pump->advance(60);
    EXPECT_EQ(g_runs, 0);

    // Play covers x 20 to 80 and y 30 to 50, so this tap lands exactly on its far corner. It also
    // moves the focus away from "Other".
    EXPECT_TRUE(deliver(*screen, KivoEvent::Tap, 80, 50)); // edges included
    EXPECT_EQ(screen->getFocus(), play);
    // 49 is one short of the delay and the next step completes it, which pins the delay to exactly
    // 50.
    pump->advance(49);
    EXPECT_EQ(g_runs, 0);
    pump->advance(1);
    EXPECT_EQ(g_runs, 1);
    EXPECT_EQ(g_data, &data);
    EXPECT_EQ(logged("command.fired"), (std::vector<std::string>{"Play"}));

    // Play kept the focus from the tap, so the key starts its callback a second time; the cancel
    // comes before the delay is over.
    EXPECT_TRUE(deliver(*screen, KivoEvent::SelectKeyDown));
    Callback::cancelAllCallbacks(); // what a screen switch does
    pump->advance(100);
    EXPECT_EQ(g_runs, 1);
}

TEST_F(ControlHandlersTest, ButtonActionsPostTheirEvents)
{
    // For PostEvent, p1 is the number of the event and p2 its parameter: SetScreen with 6 is
    // posted as given. Stream posts SetScreen with 4, which is not its p1 of 77.
    const struct {
        const char* name;
        ButtonAction action;
        std::intptr_t p1, p2;
        KivoEvent event;
        std::uintptr_t param0;
    } cases[] = {
        {"stream", ButtonAction::Stream, 77, 0, KivoEvent::SetScreen, 4},
        {"post event", ButtonAction::PostEvent, toNumber(KivoEvent::SetScreen), 6, KivoEvent::SetScreen, 6},
    };
    int y = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* b = make<Button>(KivoControlType::Button, c.name, 0, y, 40, 20, new ButtonHandler(c.action, c.p1, c.p2));
        takePosted();
        EXPECT_TRUE(deliver(*screen, KivoEvent::Tap, 10, y + 10));
        EXPECT_EQ(screen->getFocus(), b);
        EXPECT_TRUE(wasPosted(c.event, c.param0));
        // The buttons are 20 high and 40 apart, so a tap at y + 10 hits just the newest one.
        y += 40;
    }
}

TEST_F(ControlHandlersTest, CheckBoxTogglesOnATapAnotherControlTookAndOnSelectWhenFocused)
{
    auto* box = make<CheckBox>(KivoControlType::CheckBox, "Box", 10, 10, 200, 25, new CheckBoxHandler, 0);
    // A button over the box takes the tap first.
    make<Button>(KivoControlType::Button, "Over", 10, 10, 200, 25, new ButtonHandler, 1);
    takePosted();

    EXPECT_TRUE(deliver(*screen, KivoEvent::Tap, 50, 20));
    EXPECT_EQ(box->getState(), CheckBoxState::Checked);
    EXPECT_TRUE(wasPosted(KivoEvent::Render));

    // Its registrations see every event, so the screen does not count it as taken.
    screen->setFocus(box);
    deliver(*screen, KivoEvent::SelectKeyDown);
    EXPECT_EQ(box->getState(), CheckBoxState::Unchecked);
    EXPECT_TRUE(logged("command.fired").empty());

    // With no focus the key must leave the box as it was; a toggle would make it Checked again.
    screen->setFocus(nullptr);
    deliver(*screen, KivoEvent::SelectKeyDown);
    EXPECT_EQ(box->getState(), CheckBoxState::Unchecked);
}

TEST_F(ControlHandlersTest, CheckBoxActionsNeedBothParametersAndRecordNoCommand)
{
    // taken is what the handler returns. A p2 of 0 counts as missing: PostEvent with 6 posts,
    // while with 0 it is refused and posts nothing.
    const struct {
        const char* name;
        CheckBoxAction action;
        std::intptr_t p1, p2;
        bool taken;
        bool posts;
    } cases[] = {
        {"none", CheckBoxAction::None, 0, 0, true, false},
        {"post event", CheckBoxAction::PostEvent, toNumber(KivoEvent::SetScreen), 6, true, true},
        {"post event without parameter", CheckBoxAction::PostEvent, toNumber(KivoEvent::SetScreen), 0, false, false},
        {"callback without data", CheckBoxAction::Callback, fn(countRun), 0, false, false},
        {"unknown action", static_cast<CheckBoxAction>(3), 1, 1, false, false},
    };
    int y = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* b = make<CheckBox>(KivoControlType::CheckBox, c.name, 0, y, 100, 20, nullptr);
        auto* handler = new CheckBoxHandler(c.action, c.p1, c.p2);
        // The handler is attached after the box was made, so its link to the control is set by
        // hand.
        handler->control = b;
        b->setEventHandler(handler);
        takePosted();
        // Sent straight to the box to read the handler's own answer, which deliver does not report
        // for a check box. The parameters are x, then y.
        Event tap(KivoEvent::Tap);
        tap.addParam(10);
        tap.addParam(y + 10);
        EXPECT_EQ(b->handleEvent(&tap), c.taken);
        EXPECT_EQ(b->getState(), CheckBoxState::Checked); // toggled whatever the action
        EXPECT_EQ(wasPosted(KivoEvent::SetScreen, 6), c.posts);
        y += 40;
    }
    // Gives the refused callback case time to run, so that a count of 0 means something.
    pump->advance(60);
    EXPECT_EQ(g_runs, 0);
    EXPECT_TRUE(logged("command.fired").empty());
}

TEST_F(ControlHandlersTest, ListTapsHighlightThenSelectAndRowActionsDecideWhatIsTaken)
{
    auto* list = make<ListBox>(KivoControlType::ListBox, "List", 0, 0, 240, 200, new ListBoxHandler, 0);
    list->addItem("Guide", ListBoxAction::Callback, fn(countRun), 5);
    list->addItem("Nothing", ListBoxAction::None, 0, 0);
    list->addItem("No function", ListBoxAction::Callback, 0, 0);
    list->setPlacement(VerticalPlacement::Top, HorizontalPlacement::Left);
    list->renderControl(&dc, 0); // places the rows
    TextBox* second = list->getItem(1)->row.get();
    ASSERT_NE(second, nullptr);
    // One pixel below the row's top edge, so the tap is inside the row wherever rendering put it.
    const int secondY = second->getY() + 1;
    takePosted();

    // A tap on another row just moves the highlight, here from 0 to 1. A second tap on the
    // highlighted row posts the select key instead of running the action itself.
    EXPECT_TRUE(deliver(*screen, KivoEvent::Tap, 100, secondY));
    EXPECT_EQ(list->getHighlightIndex(), 1);
    EXPECT_TRUE(wasPosted(KivoEvent::Render));
    EXPECT_TRUE(deliver(*screen, KivoEvent::Tap, 100, secondY));
    EXPECT_TRUE(selectKeyPosted());

    EXPECT_TRUE(deliver(*screen, KivoEvent::Tap, 100, 195)); // in the list, under every row
    EXPECT_EQ(list->getHighlightIndex(), 1);
    EXPECT_FALSE(selectKeyPosted());

    EXPECT_FALSE(deliver(*screen, KivoEvent::SelectKeyDown)); // "Nothing" is not taken
    list->down();
    // A Callback row is taken and logged even when its function is null.
    EXPECT_TRUE(deliver(*screen, KivoEvent::SelectKeyDown)); // "No function" is, and does nothing
    EXPECT_EQ(logged("command.fired"), (std::vector<std::string>{"No function"}));
    list->setHighlightIndex(0);
    EXPECT_TRUE(deliver(*screen, KivoEvent::SelectKeyDown));
    pump->advance(50);
    EXPECT_EQ(g_runs, 1);
    // The row's second parameter, 5, arrives unchanged as the data pointer.
    EXPECT_EQ(g_data, reinterpret_cast<void*>(5));
}

TEST_F(ControlHandlersTest, ScrollerTakesOnlyTheDirectionsItAllows)
{
    auto* text = make<TextBox>(KivoControlType::TextBox, "Text", 0, 0, 100, 400, nullptr);
    auto* scroller = make<Scrollable>(KivoControlType::Scrollable, "Scroller", 0, 0, 100, 50, new ScrollableHandler);
    // The text is 400 high behind a window of 50, so there is room to move down by a full step.
    scroller->setControl(text);
    scroller->setHScroll(false);
    EXPECT_TRUE(deliver(*screen, KivoEvent::DownKeyDown));
    EXPECT_EQ(scroller->getVPosition(), Scrollable::kDefaultStep);
    EXPECT_FALSE(deliver(*screen, KivoEvent::RightKeyDown));
}

TEST_F(ControlHandlersTest, DescriptionBoxShowsTheNamedGuideViewsDescription)
{
    auto* box = make<TextBox>(KivoControlType::TextBox, "Description", 0, 0, 200, 40, new GuideDescriptionHandler);
    box->setText("old");
    GuideView view;
    // The event carries the view's address as a number; 0 means no view, so the event is refused
    // and the old text stays.
    EXPECT_FALSE(deliver(*screen, KivoEvent::GuideDescription, 0));
    EXPECT_EQ(box->getText(), "old");
    takePosted();
    EXPECT_TRUE(deliver(*screen, KivoEvent::GuideDescription, reinterpret_cast<std::intptr_t>(&view)));
    EXPECT_EQ(box->getText(), view.getDescription());
    EXPECT_TRUE(wasPosted(KivoEvent::Render));
}

} // namespace
