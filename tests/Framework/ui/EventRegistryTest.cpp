/*
 * Checks how an event registry stores controls per event type and delivers to them. A visible,
 * registered focus control is asked first, then the rest from high to low z, and the first one to
 * answer true takes the event; controls registered as "always" are still called after that, but
 * their answer takes nothing. Sorting is only requested by sortRegistry and happens at the next
 * delivery. Registries and controls may die in either order, and handlers may change the registry
 * while it delivers. The probes write their names to a shared log, which is compared with the
 * expected calls.
 */
#include "Framework/events/Event.h"
#include "Framework/ui/Control.h"
#include "Framework/ui/EventRegistry.h"
#include "Framework/ui/GlobalEventRegistry.h"
#include "Framework/ui/Layout.h"
#include "Framework/ui/Screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Shared by all tests in this file, so each one clears it just before the delivery it wants to
// observe.
std::vector<std::string> g_calls;

// A control that logs its name, runs an optional callback and then gives a fixed answer.
class Probe : public Control {
public:
    Probe(std::string n, std::uint32_t zValue, bool answer) : answer(answer)
    {
        setName(std::move(n));
        setZ(zValue);
    }
    bool handleEvent(Event* e) override
    {
        // Logged before the callback, so that calls from a nested delivery appear after the call
        // that caused them.
        g_calls.push_back(getName());
        if (onEvent)
            onEvent(e);
        // Read after the callback has run, so a callback must not destroy its own probe.
        return answer;
    }
    bool answer;
    std::function<void(Event*)> onEvent;
};

struct Reg {
    std::string name;
    std::uint32_t z;
    bool answer;
    // Such a control is called even after another one took the event, and its own true does not
    // count as taking it.
    bool always;
    bool visible = true;
};

struct Case {
    const char* title;
    std::vector<Reg> regs; // registered in this order
    // A name that is not among regs selects a control that was never registered.
    const char* focus;     // name or null
    std::vector<std::string> calls;
    bool handled;
};

// In "always still called", B at z 9 takes the event and A at z 5 is called all the same. In
// "always answer does not take", A answers true, yet the event goes on to B and ends up unhandled.
// In "focus first", A at z 5 is asked before B at z 9 and ends the delivery.
TEST(EventRegistryTest, DeliveryOrder)
{
    const Case cases[] = {
        {"higher z first, first taker stops", {{"A", 5, true, false}, {"B", 9, true, false}}, nullptr, {"B"}, true},
        {"always still called", {{"A", 5, true, true}, {"B", 9, true, false}}, nullptr, {"B", "A"}, true},
        {"always answer does not take", {{"A", 9, true, true}, {"B", 5, false, false}}, nullptr, {"A", "B"}, false},
        {"focus first", {{"A", 5, true, false}, {"B", 9, true, false}}, "A", {"A"}, true},
        {"unregistered focus", {{"A", 5, false, false}, {"B", 9, true, false}}, "C", {"B"}, true},
        {"invisible focus skipped in both passes", {{"A", 5, true, false, false}, {"B", 9, true, false}}, "A", {"B"}, true},
        {"equal z: oldest registration first", {{"A", 3, false, false}, {"B", 3, false, false}, {"C", 3, false, false}}, nullptr, {"A", "B", "C"}, false},
        {"nobody takes", {{"A", 1, false, false}}, nullptr, {"A"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Declared before the probes, so it is still there when their destructors take them out of
        // it.
        EventRegistry registry;
        std::vector<std::unique_ptr<Probe>> probes;
        Probe* focus = nullptr;
        // Would log "C" and take the event if it were ever asked; the expected calls show that
        // focus without a registration is not enough.
        Probe outsider("C", 0, true);
        for (const auto& r : c.regs) {
            // Held by pointer because the registry keeps the address of each probe, which must not
            // change when the vector grows.
            probes.push_back(std::make_unique<Probe>(r.name, r.z, r.answer));
            probes.back()->setVisibility(r.visible);
            ASSERT_TRUE(registry.registerEvent(KivoEvent::UpKeyDown, probes.back().get(), r.always));
            if (c.focus && r.name == c.focus)
                focus = probes.back().get();
        }
        if (c.focus && !focus)
            focus = &outsider;
        registry.sortRegistry();
        g_calls.clear();
        Event e(KivoEvent::UpKeyDown);
        bool handled = false;
        // The result comes back twice, as the return value and through the reference, and the two
        // must agree.
        EXPECT_EQ(registry.handleRegisteredEvent(&e, handled, focus), c.handled);
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(g_calls, c.calls);
        EXPECT_TRUE(registry.checkOrder(KivoEvent::UpKeyDown));
    }
}

TEST(EventRegistryTest, RegistrationRules)
{
    EventRegistry registry;
    Probe a("A", 1, true);
    EXPECT_TRUE(registry.registerEvent(KivoEvent::Tap, &a, true));
    EXPECT_FALSE(registry.registerEvent(KivoEvent::Tap, &a, false)); // first flag stays
    EXPECT_TRUE(registry.entry(KivoEvent::Tap)->list().front().always);
    // None and First are not deliverable types, so registering for them is refused, as is a null
    // control.
    EXPECT_FALSE(registry.registerEvent(KivoEvent::None, &a, false));
    EXPECT_FALSE(registry.registerEvent(KivoEvent::First, &a, false));
    EXPECT_FALSE(registry.registerEvent(KivoEvent::Tap, nullptr, false));
    // The control is registered for Tap only, so there is nothing to remove under Back.
    EXPECT_FALSE(registry.unregisterEvent(KivoEvent::Back, &a));
    EXPECT_TRUE(registry.unregisterEvent(KivoEvent::Tap, &a));
    EXPECT_FALSE(registry.unregisterEvents(nullptr));

    // Untranslated events reach nobody and keep the caller's flag.
    registry.registerEvent(KivoEvent::Tap, &a, false);
    g_calls.clear();
    for (KivoEvent t : {KivoEvent::None, KivoEvent::First}) {
        Event e(t);
        // Starts as true to show that the registry hands the flag back unchanged; the false case
        // follows.
        bool handled = true;
        EXPECT_TRUE(registry.handleRegisteredEvent(&e, handled, nullptr));
        bool notHandled = false;
        EXPECT_FALSE(registry.handleRegisteredEvent(&e, notHandled, nullptr));
    }
    EXPECT_TRUE(g_calls.empty());
}

TEST(EventRegistryTest, SortsOnceAfterZChanges)
{
    EventRegistry registry;
    Probe a("A", 1, false), b("B", 2, false);
    registry.registerEvent(KivoEvent::Tap, &a, false);
    registry.registerEvent(KivoEvent::Tap, &b, false);
    // A new z does not move the entry: the list keeps its old order until it is sorted.
    a.setZ(10);
    EXPECT_FALSE(registry.checkOrder(KivoEvent::Tap));
    registry.sortRegistry();
    // The request only marks the list, so several changes of z before the next event cost a single
    // sort.
    EXPECT_TRUE(registry.entry(KivoEvent::Tap)->isDirty());
    Event e(KivoEvent::Tap);
    bool handled = false;
    // The delivery does the pending sort and clears the mark.
    registry.handleRegisteredEvent(&e, handled, nullptr);
    EXPECT_FALSE(registry.entry(KivoEvent::Tap)->isDirty());
    EXPECT_TRUE(registry.checkOrder(KivoEvent::Tap));
}

TEST(EventRegistryTest, HandlersMayChangeTheRegistryDuringDelivery)
{
    EventRegistry registry;
    auto a = std::make_unique<Probe>("A", 9, false);
    auto b = std::make_unique<Probe>("B", 5, false);
    auto c = std::make_unique<Probe>("C", 1, false);
    Probe late("L", 0, false);
    for (Probe* p : {a.get(), b.get(), c.get()})
        registry.registerEvent(KivoEvent::Tap, p, false);
    registry.sortRegistry();
    int nested = 0;
    a->onEvent = [&](Event* e) {
        // A has left before the nested delivery starts, so that one does not come back to A.
        registry.unregisterEvents(a.get()); // leaves while being delivered to
        // L has a z of 0 yet is reached first in the nested delivery, because no sort is requested
        // after it joins.
        registry.registerEvent(KivoEvent::Tap, &late, false);
        // Limits the nesting to one level, even if A were reached again.
        if (nested++ == 0) {
            bool h = false;
            registry.handleRegisteredEvent(e, h, nullptr); // delivers again inside a delivery
        }
        // Placed after the nested delivery, so B still receives that one and misses only the rest
        // of the outer one.
        b.reset(); // destroyed mid-delivery: it must leave the registry
    };
    g_calls.clear();
    Event e(KivoEvent::Tap);
    bool handled = false;
    registry.handleRegisteredEvent(&e, handled, nullptr);
    // Outer: A, then the destroyed B is skipped, C. The nested delivery ran
    // over the changed list: L (new, at the head), B, C.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "L", "B", "C", "C"}));
}

TEST(EventRegistryTest, DestroyedControlLeavesEveryRegistry)
{
    EventRegistry registry;
    {
        Probe a("A", 1, true);
        registry.registerEvent(KivoEvent::Tap, &a, false);
        // The global registry outlives the test, so an entry left behind would point to a dead
        // control in later tests too.
        GlobalEventRegistry::registerEvent(KivoEvent::Back, &a, false);
    }
    g_calls.clear();
    Event e(KivoEvent::Tap), back(KivoEvent::Back);
    bool h = false;
    registry.handleRegisteredEvent(&e, h, nullptr);
    GlobalEventRegistry::handleRegisteredEvent(&back, h, nullptr);
    EXPECT_TRUE(g_calls.empty());

    // A registry that dies before its controls is forgotten by them.
    Probe survivor("S", 1, true);
    {
        // Dies before the control it holds. The survivor's destructor runs later and must not
        // reach back into it.
        EventRegistry shortLived;
        shortLived.registerEvent(KivoEvent::Tap, &survivor, false);
    }
}

class TapHandler : public EventHandler {
public:
    bool registerEvents() override { return registerEvent(KivoEvent::Tap, false); }
    bool handleEvent(Event*) override { return true; }
};

TEST(EventRegistryTest, HandlersRegisterWithTheirScreenOrGlobally)
{
    // The screen needs a selected layout before it has a current registry to register with.
    struct OneLayoutScreen : Screen {
        Layout* createLayout(OrientationType) override { return new Layout(1, 1); }
    } screen;
    ASSERT_TRUE(screen.selectLayout(OrientationType::Portrait));
    Probe onScreen("on", 1, false), loose("loose", 1, false);
    onScreen.setScreenField(&screen);
    auto h1 = std::make_unique<TapHandler>();
    // Set before the handler is handed over, because registration goes through the control; the
    // orphan at the end has none and fails.
    h1->control = &onScreen;
    // Nobody calls registerEvents here: setting the handler does it. A control on a screen lands
    // in that screen's current registry, a loose one in the global registry.
    onScreen.setEventHandler(std::move(h1));
    EXPECT_EQ(screen.getCurrentRegistry()->entry(KivoEvent::Tap)->list().size(), 1u);
    EXPECT_FALSE(onScreen.isRegisteredGlobally());

    auto h2 = std::make_unique<TapHandler>();
    h2->control = &loose;
    loose.setEventHandler(std::move(h2));
    EXPECT_TRUE(loose.isRegisteredGlobally());
    EXPECT_EQ(GlobalEventRegistry::registry().entry(KivoEvent::Tap)->list().front().control, &loose);

    TapHandler orphan;
    EXPECT_FALSE(orphan.registerEvents());
}

} // namespace
