#pragma once

#include "Framework/ui/ListBoxAction.h"
#include "Framework/ui/TextBox.h"

#include <cstdint>
#include <memory>

// One list row: the text box that draws it (owned, in no container) and the
// action its selection runs. The parameters are pointer-sized, since a
// callback row carries a function and its data.
struct ListBoxItem {
    std::unique_ptr<TextBox> row;
    ListBoxAction action = ListBoxAction::None;
    std::intptr_t p1 = 0;
    std::intptr_t p2 = 0;
};
