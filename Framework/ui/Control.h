#pragma once

#include "Framework/base/AnimationType.h"
#include "Framework/ui/EventHandler.h"
#include "Framework/ui/KivoControlType.h"
#include "platform/gfx/Rect.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

class Animation;
class Container;
class Image;
enum class ImageType : std::int32_t;
class Event;
class EventRegistry;
class Screen;

namespace plat {
class DrawContext;
}
using DrawContext = plat::DrawContext;

// Base of every element of the user interface, and of the service client,
// which is a control only so that it can own an event handler. A control owns
// its handler and animations; its container owns it.
class Control {
public:
    static constexpr int kAnimationSlots = 3;

    Control();
    Control(int width, int height);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // One-time set-up once the control is named, placed and sized.
    virtual bool create() { return true; }
    // Draws at the absolute position: ms until the next wanted frame, 0 for
    // none, -1 on error.
    virtual long render(DrawContext* dc, unsigned long bits) { return 0; }
    // Passes the event to the handler; false without one.
    virtual bool handleEvent(Event* event);
    // `animated` is true when an animation moves the control.
    virtual void setPosition(int x, int y, bool animated);

    // Draws the control through clip and animations; see render().
    long renderControl(DrawContext* dc, unsigned long bits);

    // The factory: a control of `kind`, named, placed in `container` (when
    // given), sized, positioned, created, given its handler and its tab index.
    static Control* createControl(KivoControlType kind, const std::string& name, int x, int y, int width, int height,
                                  Container* container, EventHandler* handler, int tabIndex);
    // A skin picture as a control, named and placed in `container` at (0, 0),
    // given its handler; not in the tab order, create() not called.
    static Image* createImage(ImageType type, const std::string& name, Container* container, EventHandler* handler);
    // A new control of the class of `kind`; null for kinds the factory does not make.
    static std::unique_ptr<Control> makeKind(KivoControlType kind);
    // Makes the kinds whose classes live above the toolkit (the guide view,
    // the overlays, the purchase guide view, the service control); null for
    // any other. Installed once at start-up by ControlKinds::install, UI thread.
    using KindMaker = std::unique_ptr<Control> (*)(KivoControlType kind);
    static void setUpperKinds(KindMaker maker);

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getX() const { return x; }
    int getY() const { return y; }
    int getRelativeX() const { return relativeX; }
    int getRelativeY() const { return relativeY; }
    void setDimensions(int w, int h);
    void updatePosition();
    // Both edges included.
    bool isInBounds(int px, int py) const;

    void setVisibility(bool on) { visible = on; }
    bool getVisibility() const { return visible; }

    bool setClip(int cx, int cy, int cw, int ch);
    bool setClipPercent(int xPercent, int yPercent, int widthPercent, int heightPercent);
    void enableClip() { clipEnabled = true; }
    void disableClip() { clipEnabled = false; }
    plat::Rect getClipRect() const { return plat::Rect::fromSize(clipX, clipY, clipWidth, clipHeight); }
    bool isClipSet() const { return clipSet; }

    // Replaces (and frees) the handler, then lets the new one register.
    bool setEventHandler(EventHandler* handler);
    bool setEventHandler(std::unique_ptr<EventHandler> handler) { return setEventHandler(handler.release()); }
    EventHandler* getEventHandler() const { return eventHandler.get(); }

    // Takes ownership on success; false for null or when all slots are taken.
    bool addAnimation(Animation* animation);
    Animation* findAnimation(AnimationType type) const;
    bool queueAnimation(AnimationType type);

    Screen* getScreen();
    Screen* getScreenField() const { return screen; }
    void setScreenField(Screen* s) { screen = s; }
    Container* getParent() const { return parent; }
    void setParent(Container* p) { parent = p; }

    std::uint32_t getZ() const { return z; }
    void setZ(std::uint32_t value) { z = value; }
    KivoControlType getKind() const { return kind; }
    const std::string& getName() const { return name; }
    void setName(std::string n) { name = std::move(n); }
    bool isCreated() const { return created; }
    void setCreated(bool on) { created = on; }
    bool isChanged() const { return changed; }
    long getCreatedTime() const { return createdTime; }
    long getLastShownTime() const { return lastShownTime; }
    void setLastShownTime(long t) { lastShownTime = t; }
    bool isRegisteredGlobally() const { return registeredGlobally; }
    void setRegisteredGlobally(bool on) { registeredGlobally = on; }

    // Registries that list this control; it leaves them all when destroyed.
    void trackRegistry(EventRegistry* registry) { registries.insert(registry); }
    void untrackRegistry(EventRegistry* registry) { registries.erase(registry); }

protected:
    bool applyClip(DrawContext* dc);
    bool restoreClip(DrawContext* dc);
    long renderAnimations(unsigned long bits);

    std::unique_ptr<EventHandler> eventHandler;
    std::unique_ptr<std::array<std::unique_ptr<Animation>, kAnimationSlots>> animations;
    bool visible = true;
    bool changed = true;
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    int relativeX = 0;
    int relativeY = 0;
    int clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
    bool clipSet = false;
    bool clipEnabled = true;
    plat::Rect savedClipBox;
    bool savedHadClip = false;
    long createdTime = 0;
    long lastShownTime = 0;
    std::string name;
    KivoControlType kind = KivoControlType::Control;
    Container* parent = nullptr; // not owned
    Screen* screen = nullptr;    // not owned: the screen at the root of the tree
    unsigned long queuedAnimations = 0;
    std::uint32_t z = 0;
    bool registeredGlobally = false;
    bool created = false;

private:
    std::set<EventRegistry*> registries;
};
