/*
 * Checks a one-row keypad of eleven keys: its layout, the names of its keys, selection by index or
 * by position, and drawing. Selecting a key also marks it as pressed; the next draw shows the
 * press and asks for another frame, which puts the key back to normal. The colour of the selected
 * key depends on the screen's focus. Keys are controls on the screen, so several keypads must not
 * use the same names.
 */
#include "WidgetFixture.h"

#include "Framework/ui/Keypad.h"
#include "Framework/ui/TextBox.h"

#include <set>
#include <string>

namespace {

using plat::Rect;

class KeypadTest : public WidgetTest {
protected:
    Keypad* keypad(int w = 110) { return make<Keypad>(KivoControlType::Keypad, 5, 200, w, 20); }
};

TEST_F(KeypadTest, WidthRoundsUpToElevenKeys)
{
    // The key width is the requested width divided by 11, rounded up, and the keypad is made to
    // fit: 111 gives 11 px keys and 11 * 11 = 121, while 5 gives 1 px keys and 11.
    struct Case {
        int width, made, key;
    } cases[] = {{100, 110, 10}, {110, 110, 10}, {111, 121, 11}, {5, 11, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        Keypad* k = keypad(c.width);
        EXPECT_EQ(k->getWidth(), c.made);
        EXPECT_EQ(k->getKeyWidth(), c.key);
        EXPECT_EQ(k->getKey(3)->getX(), 5 + 3 * c.key);
        EXPECT_EQ(k->getKey(3)->getWidth(), c.key);
    }
}

TEST_F(KeypadTest, KeysAreTheirCharactersUnderUniqueNames)
{
    // Two keypads on one screen: 2 * 11 keys must give 22 different names, or a lookup by name
    // could find the other keypad's key.
    Keypad* a = keypad();
    Keypad* b = keypad();
    std::set<std::string> names;
    std::string characters;
    for (int i = 0; i < Keypad::kKeys; ++i) {
        characters += a->getKey(i)->getText();
        names.insert(a->getKey(i)->getName());
        names.insert(b->getKey(i)->getName());
        EXPECT_EQ(screen.getControl(b->getKey(i)->getName()), b->getKey(i));
    }
    EXPECT_EQ(characters, "1234567890<");
    EXPECT_EQ(names.size(), 22u);
}

TEST_F(KeypadTest, SelectionMovesWithinTheKeys)
{
    Keypad* k = keypad();
    k->left();
    EXPECT_EQ(k->getKeyHit(), 0);
    // Valid indexes run from 0 to 10; a value outside them leaves the selection as it was.
    for (int bad : {11, -1}) {
        k->setKeyHit(bad);
        EXPECT_EQ(k->getKeyHit(), 0);
    }
    k->setKeyHit(10);
    k->right();
    EXPECT_EQ(k->getKeyHit(), 10);
    k->left();
    EXPECT_EQ(k->getKeyHit(), 9);

    // Keys are 10 px wide from x = 5, so x = 14 gives (14 - 5) / 10 = 0 and x = 15 gives 1. The
    // taps share one keypad and build on each other: the misses expect 10 because the last hit
    // chose key 10.
    struct Tap {
        int x, y, key;
    } taps[] = {
        {5, 200, 0}, {14, 210, 0}, {15, 210, 1}, {114, 220, 10}, // the bottom edge still counts
        {60, 221, 10},                                           // below: unchanged
        {60, 199, 10},                                           // above: unchanged
        {115, 210, 10},                                          // beside every key
        {4, 210, 10},
    };
    for (const auto& t : taps) {
        SCOPED_TRACE(std::to_string(t.x) + "," + std::to_string(t.y));
        // Takes a position, unlike setKeyHit(), which takes an index; the names differ in one
        // letter's case.
        k->setKeyhit(t.x, t.y);
        EXPECT_EQ(k->getKeyHit(), t.key);
    }
}

TEST_F(KeypadTest, PressedKeyShowsForOneFrame)
{
    Keypad* k = keypad();
    // The keys run from 1 to 9 and then 0, so index 9 holds '0' and index 10 the '<' key.
    k->setKeyHit(9);
    EXPECT_EQ(k->getSelectKeyValue(), '0');
    k->setKeyHit(10);
    EXPECT_EQ(k->getSelectKeyValue(), '<');
    EXPECT_TRUE(k->isPressed());

    screen.setFocus(k);
    // This draw uses up the press: it returns the time to the next frame, and the second draw
    // returns 0.
    EXPECT_EQ(draw(k), Keypad::kPressedMs);
    const auto* pressed = record.findText("<");
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->color, plat::rgb(255, 0, 0));
    EXPECT_NE(pressed->flags & 0x2u, 0u); // right-aligned
    EXPECT_EQ(record.findText("1")->color, 0x000000u);

    EXPECT_EQ(draw(k), 0);
    EXPECT_EQ(record.findText("<")->flags & 0x3u, 0x1u); // centred again, still red
    EXPECT_EQ(record.findText("<")->color, plat::rgb(255, 0, 0));
    // The frame, the white ground and the separators between keys.
    EXPECT_EQ(record.fills().at(0).rect, Rect::fromSize(5, 200, 110, 20));
    // x = 15 is the left edge of the second key, 5 + 10, and x = 20 lies in its middle.
    EXPECT_EQ(pixel(15, 201), 0x000000u);
    EXPECT_EQ(pixel(20, 201), 0xFFFFFFu);
    EXPECT_EQ(pixel(5, 201), 0x000000u);

    // The key stays selected, but without focus it is drawn in black like the others.
    screen.setFocus(nullptr);
    draw(k);
    EXPECT_EQ(record.findText("<")->color, 0x000000u);

    // A keypad that was never placed on a screen can neither be created nor drawn.
    Keypad loose;
    EXPECT_EQ(loose.render(&dc, 0), -1);
    EXPECT_FALSE(loose.create());
}

} // namespace
