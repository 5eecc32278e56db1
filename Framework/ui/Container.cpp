/*
 * Holds child controls by name and layouts in order, and draws through the layouts. A child or
 * layout is first tied to this container and its screen, so both entry paths fail while no screen
 * lies above. render() paints the optional background and then runs the layouts; code that wants
 * one particular child drawn asks for it by name through renderControl(). Children are held by the
 * table, layouts by plain pointers that deleteLayouts() frees.
 */
#include "Framework/ui/Container.h"

#include "Framework/ui/Layout.h"
#include "Framework/ui/Screen.h"
#include "platform/gfx/DrawContext.h"

#include <cassert>
#include <memory>

Container::~Container()
{
    // Layouts go before the children, so no layout outlives the controls of this container.
    deleteLayouts();
    children.clear();
}

// Only the child itself receives the screen field; controls already beneath it keep theirs, so a
// tree is best built from the top down.
bool Container::adopt(Control* child)
{
    child->setParent(this);
    Screen* s = getScreen();
    if (!s)
        return false;
    child->setScreenField(s);
    return true;
}

bool Container::addControl(Control* control)
{
    if (!control || !adopt(control))
        return false;
    assert(control->getKind() != KivoControlType::Screen && "a screen is entered as a Screen*, never owned");
    if (control->getName().empty())
        return false; // refused: still the caller's
    // Entering the same pointer again must stop here: a second unique_ptr for it would mean two
    // owners and a double delete.
    if (children.getControl(control->getName()) == control)
        return true; // entered already
    return children.addControl(std::unique_ptr<Control>(control));
}

bool Container::addControl(Screen* screen)
{
    if (!screen || !adopt(screen))
        return false;
    return children.addScreen(screen);
}

long Container::renderControl(const std::string& childName, DrawContext* dc, unsigned long bits, long result)
{
    if (!dc)
        return -1;
    Control* c = children.getControl(childName);
    if (!c)
        return -1;
    const long r = c->renderControl(dc, bits);
    return r < 0 ? -1 : std::max(result, r);
}

long Container::renderControl(const std::string& childName, int px, int py, DrawContext* dc, unsigned long bits,
                              long result)
{
    if (!dc)
        return -1;
    Control* c = children.getControl(childName);
    if (!c)
        return -1;
    // The position is relative to this container and stays with the child after the draw.
    c->setPosition(px, py, false);
    return renderControl(childName, dc, bits, result);
}

bool Container::addLayout(Layout* layout)
{
    if (!layout)
        return false;
    layout->setOwner(this);
    // The index is the count before this layout is added, so the first gets 0 and the second 1.
    layout->setIndex(layoutCount);
    Screen* s = getScreen();
    if (!s)
        return false;
    layout->setScreenField(s);
    layouts.push_back(layout);
    ++layoutCount;
    if (!layout->isCreated()) {
        if (!layout->create())
            return false;
        layout->setCreated(true);
    }
    return true;
}

Layout* Container::getLayout(int i) const
{
    if (i < 0 || static_cast<std::size_t>(i) >= layouts.size())
        return nullptr;
    return layouts[static_cast<std::size_t>(i)];
}

void Container::deleteLayouts()
{
    // The list is emptied before anything is deleted, so code run by a layout's destructor finds
    // no half-deleted entries here.
    auto old = std::move(layouts);
    layouts.clear();
    if (kind == KivoControlType::Screen)
        return; // a screen owns its layouts itself
    for (Layout* l : old)
        delete l;
}

void Container::setBackgroundColor(unsigned char red, unsigned char green, unsigned char blue)
{
    backgroundColor = plat::rgb(red, green, blue);
}

long Container::render(DrawContext* dc, unsigned long bits)
{
    if (!dc)
        return -1;
    if (drawBackground)
        dc->fillRect(plat::Rect::fromSize(x, y, width, height), backgroundColor.value_or(plat::rgb(255, 255, 255)));
    long result = 0;
    for (Layout* l : layouts) {
        if (!l)
            continue;
        // One failing layout ends the draw with -1 and those after it are not drawn; otherwise the
        // largest answer wins, so 0, 40 and 25 give 40.
        const long r = l->renderControl(dc, bits);
        if (r < 0)
            return -1;
        result = std::max(result, r);
    }
    return result;
}
