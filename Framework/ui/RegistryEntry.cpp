/*
 * Keeps a list of registered controls and delivers events to them, the focused control first and
 * the rest in list order. The first ordinary control that handles an event ends delivery to other
 * ordinary ones, while nodes marked always still receive it. Adding and removing raise version,
 * which tells a running delivery that its copy of the list may be out of date.
 */
#include "Framework/ui/RegistryEntry.h"

#include "Framework/ui/Control.h"

#include <algorithm>

namespace {
std::uint64_t g_nextSerial = 1; // UI thread only
}

bool RegistryEntry::controlExists(const Control* control) const
{
    return std::any_of(nodes.begin(), nodes.end(), [control](const EntryNode& n) { return n.control == control; });
}

// An unchanged version spares the search. Otherwise the serial decides, not the pointer: a control
// removed and added again, or a new one at the same address, has a new serial and is skipped.
bool RegistryEntry::stillListed(const EntryNode& node, std::uint64_t snapshotVersion) const
{
    if (version == snapshotVersion)
        return true;
    return std::any_of(nodes.begin(), nodes.end(), [&node](const EntryNode& n) { return n.serial == node.serial; });
}

bool RegistryEntry::addControl(Control* control, bool always)
{
    if (!control || controlExists(control))
        return false;
    nodes.insert(nodes.begin(), EntryNode{control, always, g_nextSerial++});
    ++version;
    return true;
}

bool RegistryEntry::removeControl(Control* control)
{
    if (!control)
        return false;
    // The first match is enough, since addControl() refuses duplicates.
    auto it = std::find_if(nodes.begin(), nodes.end(), [control](const EntryNode& n) { return n.control == control; });
    if (it == nodes.end())
        return false;
    nodes.erase(it);
    ++version;
    return true;
}

// With A at z 1, B at 3 and C at 1, the result is B, C, A. A second run would swap C and A again,
// so it should run only when dirty is set.
void RegistryEntry::sortEntry()
{
    // Each node goes before the first node whose z is less than or equal to
    // its own: descending z, and equal z in the reverse of the old order.
    std::vector<EntryNode> sorted;
    sorted.reserve(nodes.size());
    for (const auto& node : nodes) {
        const std::uint32_t z = node.control->getZ();
        auto at = std::find_if(sorted.begin(), sorted.end(),
                               [z](const EntryNode& n) { return n.control->getZ() <= z; });
        sorted.insert(at, node);
    }
    nodes = std::move(sorted);
    dirty = false;
}

bool RegistryEntry::checkOrder() const
{
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        if (nodes[i - 1].control->getZ() < nodes[i].control->getZ())
            return false;
    }
    return true;
}

// handled may come in as true, in which case only always nodes get the event; their own results
// never change it.
bool RegistryEntry::handleEvent(Event* event, bool& handled, Control* focus)
{
    if (!event)
        return handled;
    if (dirty)
        sortEntry();

    // Handlers may register, unregister, or run a nested loop while we
    // deliver: walk a copy, and skip nodes that left the list meanwhile.
    const std::vector<EntryNode> snapshot = nodes;
    const std::uint64_t snapshotVersion = version;

    if (focus) {
        auto it = std::find_if(snapshot.begin(), snapshot.end(),
                               [focus](const EntryNode& n) { return n.control == focus; });
        if (it != snapshot.end() && stillListed(*it, snapshotVersion) && focus->getVisibility() && (!handled || it->always)) {
            if (focus->handleEvent(event) && !it->always)
                handled = true;
        }
    }
    for (const auto& node : snapshot) {
        // The focused control had its turn above and must not get the event twice.
        if (node.control == focus)
            continue;
        if (handled && !node.always)
            continue;
        // The list check comes first, because a control that has left the list may already be
        // destroyed and must not be called.
        if (!stillListed(node, snapshotVersion) || !node.control->getVisibility())
            continue;
        if (node.control->handleEvent(event) && !node.always)
            handled = true;
    }
    return handled;
}
