/*
 * Runs the menu item behind a MenuCommand event and logs its label. Other events, or a control
 * that is not a Softkey, return false.
 */
#include "Screens/SoftkeyHandler.h"

#include "Framework/events/Event.h"
#include "Framework/service/Logging.h"
#include "Framework/ui/Softkey.h"
#include "platform/core/Message.h"

bool SoftkeyHandler::registerEvents()
{
    registerEvent(KivoEvent::MenuCommand, false);
    return true;
}

bool SoftkeyHandler::handleEvent(Event* event)
{
    if (!event || event->getType() != KivoEvent::MenuCommand)
        return false;
    auto* softkey = dynamic_cast<Softkey*>(control);
    if (!softkey)
        return false;
    // The command id is the low word; the high word says where it came from.
    const int command = plat::loWord(static_cast<std::uintptr_t>(event->getParam(0)));
    // Read before the action runs, so the log has the chosen text even if the action relabels the
    // item.
    const std::string label = softkey->getMenuItemLabel(command);
    softkey->handleItemSelected(command);
    Logging::logMsoTVAppCommandFired(label);
    return true;
}
