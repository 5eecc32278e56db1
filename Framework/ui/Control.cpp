/*
 * Places, draws, animates and builds controls. A draw enters through renderControl(), which
 * refreshes the absolute position, runs the animations, takes a z number from the screen, sets the
 * clip and then calls the virtual render(). Positions are stored relative to the parent, and the
 * absolute ones are derived from them, so parents have to be placed before their children.
 * createControl() ties the set-up steps together in an order that later steps rely on. Destruction
 * takes the control out of the registries that list it.
 */
#include "Framework/ui/Control.h"

#include "Framework/base/Utils.h"
#include "Framework/ui/Animation.h"
#include "Framework/ui/Container.h"
#include "Framework/ui/EventRegistry.h"
#include "Framework/ui/Screen.h"
#include "platform/gfx/DrawContext.h"

Control::Control()
    : createdTime(Utils::getTime()), lastShownTime(createdTime)
{
}

Control::Control(int width, int height)
    : width(width), height(height), createdTime(Utils::getTime()), lastShownTime(createdTime)
{
}

Control::~Control()
{
    // Leave every registry first, so no delivery can reach a dead control.
    const auto listed = registries;
    // The loop runs over a copy because unregisterEvents() calls untrackRegistry(), which erases
    // from `registries` and would invalidate the iterator.
    for (EventRegistry* r : listed)
        r->unregisterEvents(this);
}

bool Control::handleEvent(Event* event)
{
    if (!event || !eventHandler)
        return false;
    return eventHandler->handleEvent(event);
}

void Control::setDimensions(int w, int h)
{
    width = w;
    height = h;
    changed = true;
}

void Control::setPosition(int px, int py, bool)
{
    relativeX = px;
    relativeY = py;
    changed = true;
    updatePosition();
}

// Uses the parent's absolute position as it stands now: a parent at 100 and a relative 20 give
// 120. Moving a parent does not touch its children; they catch up when they are next drawn or
// updated.
void Control::updatePosition()
{
    const int nx = parent ? parent->getX() + relativeX : relativeX;
    const int ny = parent ? parent->getY() + relativeY : relativeY;
    if (nx != x || ny != y)
        changed = true;
    x = nx;
    y = ny;
}

bool Control::isInBounds(int px, int py) const
{
    return px >= x && px <= x + width && py >= y && py <= y + height;
}

bool Control::setClip(int cx, int cy, int cw, int ch)
{
    clipX = cx;
    clipY = cy;
    clipWidth = cw;
    clipHeight = ch;
    clipSet = true;
    changed = true;
    return true;
}

// The percentages are turned into pixels once, from the present size, so a later setDimensions()
// does not rescale the clip. Fractions are cut off: 50 percent of a width of 33 gives 16.
bool Control::setClipPercent(int xPercent, int yPercent, int widthPercent, int heightPercent)
{
    if (xPercent > 100 || yPercent > 100 || widthPercent > 100 || heightPercent > 100)
        return false;
    auto part = [](int size, int percent) {
        return static_cast<int>(static_cast<float>(size) * (static_cast<float>(percent) * 0.01f));
    };
    clipX = part(width, xPercent);
    clipY = part(height, yPercent);
    clipWidth = part(width, widthPercent);
    clipHeight = part(height, heightPercent);
    clipSet = true;
    changed = true;
    return true;
}

bool Control::setEventHandler(EventHandler* handler)
{
    // The old handler is destroyed before the new one registers. The new handler's `control` has
    // to be set by now, since registration fails without it.
    eventHandler.reset(handler);
    if (eventHandler)
        eventHandler->registerEvents();
    return true;
}

bool Control::addAnimation(Animation* animation)
{
    if (!animation)
        return false;
    // The slot array is allocated on first use, so a control without animations carries just a
    // null pointer.
    if (!animations)
        animations = std::make_unique<std::array<std::unique_ptr<Animation>, kAnimationSlots>>();
    for (auto& slot : *animations) {
        if (!slot) {
            slot.reset(animation);
            return true;
        }
    }
    return false;
}

Animation* Control::findAnimation(AnimationType type) const
{
    if (!animations)
        return nullptr;
    for (const auto& slot : *animations) {
        if (slot && slot->getType() == type)
            return slot.get();
    }
    return nullptr;
}

// Sets a bit that the next renderAnimations() hands to the slots once; queueing the same type
// twice before that draw has no further effect.
bool Control::queueAnimation(AnimationType type)
{
    queuedAnimations |= animationBit(type);
    return true;
}

// Starts at the control itself, so a screen finds itself. This walks the live parent chain,
// whereas getScreenField() returns the stored pointer.
Screen* Control::getScreen()
{
    for (Control* c = this; c; c = c->parent) {
        if (c->kind == KivoControlType::Screen)
            return static_cast<Screen*>(c);
    }
    return nullptr;
}

long Control::renderAnimations(unsigned long bits)
{
    if (!animations)
        return 0;
    const unsigned long queued = queuedAnimations;
    // Cleared before the slots run, so a type queued while an animation is drawing is kept for the
    // next draw instead of being wiped.
    queuedAnimations = 0;
    long result = 0;
    for (auto& slot : *animations) {
        if (!slot)
            continue;
        const long d = slot->doRender(bits | queued);
        if (d < 0)
            return -1;
        result = std::max(result, d);
    }
    return result;
}

bool Control::applyClip(DrawContext* dc)
{
    if (!clipSet || !clipEnabled)
        return true;
    // The clip in force is remembered in the control so that restoreClip() can put it back. There
    // is room for one saved clip, so each applyClip() needs its restoreClip() before the next.
    savedHadClip = dc->hasClip();
    savedClipBox = dc->clipBox();
    // Replaces the current clip: no intersection with an outer one.
    dc->selectClip(plat::Rect::fromSize(x + clipX, y + clipY, clipWidth, clipHeight));
    return true;
}

bool Control::restoreClip(DrawContext* dc)
{
    if (!clipSet || !clipEnabled)
        return true;
    if (savedHadClip)
        dc->selectClip(savedClipBox);
    else
        dc->clearClip();
    return true;
}

long Control::renderControl(DrawContext* dc, unsigned long bits)
{
    if (!dc)
        return -1;
    // A hidden control leaves before its animations run, so types queued meanwhile wait until it
    // is drawn again.
    if (!visible)
        return 0;
    // The position is refreshed before the animations so that they start from the parent's present
    // place, and they run before render() so that it draws at the place they chose.
    updatePosition();
    const long a = renderAnimations(bits);
    if (a < 0)
        return -1;
    if (kind == KivoControlType::Screen)
        screen = static_cast<Screen*>(this);
    else if (!screen)
        return -1;
    // The z number records the drawing order. When it differs from that of the last draw, say 7
    // instead of 5, the registry is told that its order may be stale; an unchanged number spares
    // that work.
    const std::uint32_t n = screen->getNextZ();
    if (n != z)
        screen->sortRegistry();
    z = n;
    if (!applyClip(dc))
        return -1;
    const long r = render(dc, bits);
    // The clip is restored before the result of render() is looked at, so a failed draw does not
    // leave its clip on the context.
    if (!restoreClip(dc))
        return -1;
    changed = false;
    return std::max(r, a > 0 ? a : 0L);
}

Control* Control::createControl(KivoControlType kind, const std::string& name, int px, int py, int w, int h,
                                Container* container, EventHandler* handler, int tabIndex)
{
    // The handler is ours from here on, so no failure path leaks it.
    std::unique_ptr<EventHandler> ownedHandler(handler);
    std::unique_ptr<Control> made = makeKind(kind);
    if (!made)
        return nullptr;
    // The name has to be set before the container is asked, because addControl() refuses a control
    // without one.
    made->name = name;
    Control* control = made.get();
    if (container) {
        // Entering the container comes before placing and creating: it sets the parent, from which
        // setPosition() derives the absolute position, and the screen, which registration and the
        // tab order use.
        if (!container->addControl(control))
            return nullptr; // `made` frees it
        made.release();     // the container owns it now
    }
    control->width = w;
    control->height = h;
    control->changed = true;
    control->setPosition(px, py, false);
    if (!control->created) {
        if (!control->create())
            return nullptr; // freed with `made` when there is no container
        control->created = true;
    }
    if (ownedHandler) {
        // The back pointer must be set before the handler is handed over, because
        // setEventHandler() registers at once and registerEvent() needs the control.
        ownedHandler->control = control;
        control->setEventHandler(std::move(ownedHandler));
    }
    // A negative index keeps the control out of the tab order, and a control without a screen
    // skips this step.
    if (tabIndex >= 0) {
        if (Screen* s = control->getScreenField()) {
            if (!s->addControlToTabOrder(control, tabIndex))
                return nullptr;
        }
    }
    // Does nothing when the container took the control above, as `made` is already empty then.
    made.release(); // without a container the caller owns it
    return control;
}
