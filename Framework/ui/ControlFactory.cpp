#include "Framework/ui/Button.h"
#include "Framework/ui/CheckBox.h"
#include "Framework/ui/Container.h"
#include "Framework/ui/Control.h"
#include "Framework/ui/CylonProgressBar.h"
#include "Framework/ui/InputBox.h"
#include "Framework/ui/Keypad.h"
#include "Framework/ui/ListBox.h"
#include "Framework/ui/ProgressBar.h"
#include "Framework/ui/ScrollListBox.h"
#include "Framework/ui/ScrollText.h"
#include "Framework/ui/Scrollable.h"
#include "Framework/ui/Softkey.h"
#include "Framework/ui/TextBox.h"
#include "Framework/ui/TextButton.h"

#include <atomic>

namespace {
// Installed once at start-up, before a control of those kinds is asked for;
// read by every thread that makes controls (the service control is made on a
// thread of its own).
std::atomic<Control::KindMaker> g_upperKinds{nullptr};
} // namespace

void Control::setUpperKinds(KindMaker maker) { g_upperKinds.store(maker); }

// The classes the factory makes, by kind: the toolkit's own here, the rest
// through the maker installed from above. Screens, layouts, the HTML view, the
// player and the abstract scrollable base are made by their own code.
std::unique_ptr<Control> Control::makeKind(KivoControlType kind)
{
    switch (kind) {
    case KivoControlType::Control:
        return std::make_unique<Control>();
    case KivoControlType::Container:
        return std::make_unique<Container>();
    case KivoControlType::TextBox:
        return std::make_unique<TextBox>();
    case KivoControlType::Softkey:
        return std::make_unique<Softkey>();
    case KivoControlType::ProgressBar:
        return std::make_unique<ProgressBar>();
    case KivoControlType::Button:
        return std::make_unique<Button>();
    case KivoControlType::ListBox:
        return std::make_unique<ListBox>();
    case KivoControlType::Scrollable:
        return std::make_unique<Scrollable>();
    case KivoControlType::CylonProgressBar:
        return std::make_unique<CylonProgressBar>();
    case KivoControlType::CheckBox:
        return std::make_unique<CheckBox>();
    case KivoControlType::ScrollText:
        return std::make_unique<ScrollText>();
    case KivoControlType::TextButton:
        return std::make_unique<TextButton>();
    case KivoControlType::InputBox:
        return std::make_unique<InputBox>();
    case KivoControlType::ScrollListBox:
        return std::make_unique<ScrollListBox>();
    case KivoControlType::Keypad:
        return std::make_unique<Keypad>();
    default: {
        const KindMaker upper = g_upperKinds.load();
        return upper ? upper(kind) : nullptr;
    }
    }
}
