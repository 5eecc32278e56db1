#pragma once

#include "Framework/ui/EventHandler.h"

// Moves a ListBox's highlight with the up and down keys and runs the
// highlighted row's action on select. A tap highlights the row under it; a
// tap on the highlighted row selects it.
class ListBoxHandler : public EventHandler {
public:
    bool registerEvents() override;
    bool handleEvent(Event* event) override;

private:
    bool select();
    bool tap(int x, int y);
};
