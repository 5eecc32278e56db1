#include "Framework/overlay/ActivityZone.h"
#include "Framework/overlay/DiagnosticZone.h"
#include "Framework/guide/GuideView.h"
#include "Framework/offers/PurchaseGuideView.h"
#include "Framework/service/KivoService.h"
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

// The classes the factory makes, by kind. Screens, layouts, the HTML view,
// the player and the abstract scrollable base are made by their own code.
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
    case KivoControlType::ActivityZone:
        return std::make_unique<ActivityZone>();
    case KivoControlType::DiagnosticZone:
        return std::make_unique<DiagnosticZone>();
    case KivoControlType::GuideView:
        return std::make_unique<GuideView>();
    case KivoControlType::PurchaseGuideView:
        return std::make_unique<PurchaseGuideView>();
    case KivoControlType::Service:
        return std::make_unique<KivoService>();
    default:
        return nullptr;
    }
}
