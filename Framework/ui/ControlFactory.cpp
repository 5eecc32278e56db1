#include "Framework/service/KivoService.h"
#include "Framework/ui/Container.h"
#include "Framework/ui/Control.h"
#include "Framework/ui/Softkey.h"
#include "Framework/ui/TextBox.h"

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
    case KivoControlType::Service:
        return std::make_unique<KivoService>();
    default:
        return nullptr;
    }
}
