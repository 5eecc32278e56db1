#include "platform/shell/SoftkeyBarHost.h"

#include "platform/core/KeyState.h"
#include "platform/shell/SoftkeyBar.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace plat {

namespace {

// The owner window's procedure as it was before the bars hooked it.
struct Hook {
    WindowSystem* windows;
    WindowId owner;
    std::shared_ptr<std::shared_ptr<WindowProc>> previous;
    const WindowProc* installed;
    int bars;
};

std::vector<SoftkeyBar*> g_bars;
std::vector<Hook> g_hooks;
std::set<int> g_takenKeys;  // keys whose down a bar took: their repeats and up are taken too
bool g_swallowChar = false; // the last key down was taken: so is the character it makes
bool g_swallowPointer = false; // a tap closed a popup: the rest of it is taken too

// At the process's exit this file's globals go before those of the layers
// above, whose bars may then still leave the host: the mark, made after the
// lists above and so destroyed before them, tells them the host is gone.
bool g_hostGone = false;
struct HostExitMark {
    ~HostExitMark() { g_hostGone = true; }
} g_hostExitMark;

std::vector<Hook>::iterator findHook(WindowSystem* windows, WindowId owner)
{
    return std::find_if(g_hooks.begin(), g_hooks.end(),
                        [&](const Hook& h) { return h.windows == windows && h.owner == owner; });
}

void hook(WindowSystem& windows, WindowId owner)
{
    auto it = findHook(&windows, owner);
    if (it != g_hooks.end()) {
        ++it->bars;
        return;
    }
    auto previous = std::make_shared<std::shared_ptr<WindowProc>>();
    WindowProc wrapper = [previous](WindowId w, MsgId m, WParam wp, LParam lp) -> LResult {
        if (SoftkeyBarHost::filter(w, m, wp, lp))
            return 0;
        if (*previous && **previous)
            return (**previous)(w, m, wp, lp);
        return WindowSystem::defaultProc(w, m, wp, lp);
    };
    *previous = windows.setProc(owner, std::move(wrapper));
    const Window* w = windows.window(owner);
    g_hooks.push_back(Hook{&windows, owner, previous, w && w->proc() ? w->proc().get() : nullptr, 1});
}

void unhook(WindowSystem* windows, WindowId owner)
{
    auto it = findHook(windows, owner);
    if (it == g_hooks.end() || --it->bars > 0)
        return;
    // Put the old procedure back only where ours is still the one in force.
    if (WindowSystem::current() == windows) {
        const Window* w = windows->window(owner);
        if (w && w->proc().get() == it->installed)
            windows->setProc(owner, *it->previous && **it->previous ? **it->previous : WindowProc());
    }
    g_hooks.erase(it);
    if (g_hooks.empty()) {
        g_takenKeys.clear();
        g_swallowChar = false;
        g_swallowPointer = false;
    }
}

} // namespace

void SoftkeyBarHost::add(SoftkeyBar* bar)
{
    WindowSystem* windows = WindowSystem::current();
    if (!bar || !windows)
        return;
    g_bars.push_back(bar);
    hook(*windows, bar->owner());
}

void SoftkeyBarHost::remove(SoftkeyBar* bar)
{
    if (g_hostGone)
        return;
    auto it = std::find(g_bars.begin(), g_bars.end(), bar);
    if (it == g_bars.end())
        return;
    g_bars.erase(it);
    for (auto& h : g_hooks) {
        if (h.owner == bar->owner()) {
            unhook(h.windows, h.owner);
            break;
        }
    }
}

SoftkeyBar* SoftkeyBarHost::find(std::uint64_t serial)
{
    for (SoftkeyBar* b : g_bars) {
        if (b->serial() == serial)
            return b;
    }
    return nullptr;
}

SoftkeyBar* SoftkeyBarHost::front(WindowId owner)
{
    WindowSystem* windows = WindowSystem::current();
    if (!windows)
        return nullptr;
    SoftkeyBar* best = nullptr;
    std::uint64_t bestZ = 0;
    for (SoftkeyBar* b : g_bars) {
        if (b->owner() != owner || !b->isShown())
            continue;
        const Window* w = windows->window(b->window());
        if (!best || w->z() > bestZ) {
            best = b;
            bestZ = w->z();
        }
    }
    return best;
}

SoftkeyBar* SoftkeyBarHost::openPopupBar()
{
    for (SoftkeyBar* b : g_bars) {
        if (b->isPopupOpen() && b->alive())
            return b;
    }
    return nullptr;
}

int SoftkeyBarHost::liveBars()
{
    return static_cast<int>(g_bars.size());
}

bool SoftkeyBarHost::filter(WindowId owner, MsgId message, WParam wParam, LParam)
{
    SoftkeyBar* open = openPopupBar();
    if (open && open->owner() != owner)
        open = nullptr;
    const int key = static_cast<int>(wParam);
    switch (message) {
    case msg::KeyDown:
    case msg::SysKeyDown:
        g_swallowChar = false;
        if (open) {
            open->popupKey(key);
            g_takenKeys.insert(key);
            g_swallowChar = true;
            return true;
        }
        if (key != vk::F1 && key != vk::F2)
            return false;
        if (g_takenKeys.count(key) != 0)
            return true; // a repeat of a press a bar took
        if (SoftkeyBar* bar = front(owner); bar && bar->press(key == vk::F1 ? SoftkeyBar::kLeft : SoftkeyBar::kRight)) {
            g_takenKeys.insert(key);
            g_swallowChar = true;
            return true;
        }
        return false;
    case msg::KeyUp:
    case msg::SysKeyUp:
        return g_takenKeys.erase(key) != 0;
    case msg::Char:
        if (open || g_swallowChar) {
            g_swallowChar = false;
            return true;
        }
        return false;
    case msg::LButtonDown:
        g_swallowPointer = false;
        if (open) {
            open->closePopup();
            g_swallowPointer = true;
            return true;
        }
        return false;
    case msg::MouseMove:
        return g_swallowPointer;
    case msg::LButtonUp:
        if (g_swallowPointer) {
            g_swallowPointer = false;
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace plat
