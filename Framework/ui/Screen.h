#pragma once

#include "Framework/base/OrientationType.h"
#include "Framework/base/ScreenType.h"
#include "Framework/ui/Container.h"
#include "Framework/ui/EventRegistry.h"

#include <array>
#include <memory>
#include <vector>

class Layout;

// The root of a control tree: one layout and one event registry per
// orientation (made on first use), the focus and tab order, the z counter,
// an optional soft-key bar.
class Screen : public Container {
public:
    static constexpr int kOrientations = 5;

    explicit Screen(std::string screenName = {});
    ~Screen() override;

    // A new layout for orientations 0, 1, 2 and 4; null for any other.
    virtual Layout* createLayout(OrientationType orientation) { return nullptr; }
    virtual void screenSwitch(bool entering, long parameter) {}
    virtual void* queryDynamicData() { return nullptr; }
    bool handleEvent(Event* event) override;

    bool selectLayout(OrientationType o);
    void layoutExit();
    bool registerEvent(KivoEvent event, Control* control, bool always);
    void sortRegistry();
    std::uint32_t getNextZ() { return nextZ++; }

    Control* getFocus() const { return focus; }
    Control* setFocus(Control* control);
    Control* tabForward();
    Control* tabBack();
    bool addControlToTabOrder(Control* control, int tabIndex);
    void clearTabOrder();
    int getTabPosition() const { return tabPosition; }
    void hideShowSoftkey(int showCommand);
    void setFocusIndex(int i) { focusIndex = i; }
    int getFocusIndex() const { return focusIndex; }

    OrientationType getOrientation() const { return orientation; }
    EventRegistry* getCurrentRegistry() const { return currentRegistry; }
    EventRegistry* getRegistry(OrientationType o) const;
    Layout* getOrientationLayout(OrientationType o) const;
    ScreenType getScreenType() const { return screenType; }
    void setScreenType(ScreenType t) { screenType = t; }
    Control* getSoftkey() const { return softkey; }
    void setSoftkey(Control* bar) { softkey = bar; }

protected:
    bool setTabIndex(Control* control);

    Control* focus = nullptr; // not owned
    std::uint32_t nextZ = 0;
    OrientationType orientation = OrientationType::NoOrientation;
    std::array<std::unique_ptr<Layout>, kOrientations> orientationLayouts;
    std::array<std::unique_ptr<EventRegistry>, kOrientations> orientationRegistries;
    EventRegistry* currentRegistry = nullptr;
    struct TabEntry {
        Control* control;
        int tabIndex;
    };
    std::vector<TabEntry> tabOrder;
    int tabPosition = 0;
    int focusIndex = 0;
    Control* softkey = nullptr; // a named child; the name table owns it
    ScreenType screenType = ScreenType::NoScreen;
};
