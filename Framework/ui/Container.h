#pragma once

#include "Framework/ui/Control.h"
#include "Framework/ui/HashTable.h"
#include "platform/gfx/Color.h"

#include <optional>
#include <vector>

class Layout;

// A control that owns named children and draws its layouts in order after
// an optional background. It never draws its children by itself.
class Container : public Control {
public:
    Container() { kind = KivoControlType::Container; }
    ~Container() override;

    // The container must be under a screen; the child's parent is set either
    // way. An entered control belongs to the container; a refused one stays
    // the caller's. A screen is entered without being owned.
    bool addControl(Control* control);
    bool addControl(Screen* screen);
    Control* getControl(const std::string& name) const { return children.getControl(name); }
    bool freeControl(const std::string& name) { return children.freeControl(name); }
    // Draws the named child where it is: -1 when missing or failing, else the
    // larger of `result` and its answer.
    long renderControl(const std::string& name, DrawContext* dc, unsigned long bits, long result);
    long renderControl(const std::string& name, int px, int py, DrawContext* dc, unsigned long bits, long result);
    using Control::renderControl;

    bool addLayout(Layout* layout);
    Layout* getLayout(int i) const;
    void clearLayouts() { layouts.clear(); }
    void deleteLayouts();
    void setBackgroundColor(unsigned char red, unsigned char green, unsigned char blue);
    long render(DrawContext* dc, unsigned long bits) override;

    int getLayoutCount() const { return layoutCount; }
    const HashTable& getChildren() const { return children; }

protected:
    // Parent and screen for a new child; false without a screen.
    bool adopt(Control* child);

    HashTable children;
    int layoutCount = 0;
    std::vector<Layout*> layouts;
    std::optional<plat::Color> backgroundColor;
    bool drawBackground = false;
};
