/*
 * Answers questions about the device: the application's folder and skin file, the display's shape
 * and rotation, the window in front and the device name. Display access goes through display(),
 * which prefers the override set by setDisplay over the platform's own. Full-screen support is
 * worked out once and cached until setDisplay or cleanUp discards it. rotateToFullscreen relies on
 * that answer and turns only a display that is not already wide.
 */
#include "Framework/base/Utils.h"

#include "platform/device/DeviceProfile.h"
#include "platform/shell/UrlOpener.h"
#include "platform/store/AppFolder.h"

#include <system_error>

namespace {
// The device whose display turns the other way for full-screen video.
constexpr const char* kClockwiseRotationDevice = "TITA100";
} // namespace

// Writes `out` only on success, so callers keep their old value on failure.
bool Utils::getAppPath(std::filesystem::path& out)
{
    std::filesystem::path folder = plat::AppFolder::path();
    if (folder.empty())
        return false;
    out = std::move(folder);
    return true;
}

bool Utils::getSknFileName(std::filesystem::path& out)
{
    std::filesystem::path folder;
    if (!getAppPath(folder))
        return false;
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || exe.filename().empty())
        return false;
    // Only the file name's extension is replaced, never a dot in a folder name.
    out = folder / exe.filename().replace_extension(".skn");
    return true;
}

bool Utils::createPath(const std::filesystem::path& path)
{
    if (path.empty())
        return false;
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return true;
    std::filesystem::create_directories(path, error);
    // Asks again rather than using the result of create_directories, which is also false when the
    // folder already exists, for instance because another process has just made it.
    return std::filesystem::is_directory(path, error);
}

void Utils::setDisplay(UtilsDisplay* d)
{
    displayOverride = d;
    // The cached answer described the previous display and must be worked out again.
    fullscreenSupport = FullscreenSupport::Undetermined;
}

UtilsDisplay& Utils::display() { return displayOverride ? *displayOverride : UtilsDisplay::platformDisplay(); }

FullscreenSupport Utils::getFullscreenSupport()
{
    if (fullscreenSupport != FullscreenSupport::Undetermined)
        return fullscreenSupport;
    UtilsDisplay& d = display();
    const int width = d.screenWidth();
    const int height = d.screenHeight();
    if (width == height) {
        fullscreenSupport = FullscreenSupport::None;
    } else {
        const std::optional<unsigned> rotations = d.supportedRotations();
        // Bit 4 is the 270-degree turn that rotateScreen uses for landscape, and a display
        // offering it is Rotatable whatever its shape. Without that bit, a 320x240 screen gives
        // Landscape and a 240x320 one gives None. A display that cannot report its rotations gives
        // None in both shapes.
        if (rotations && (*rotations & 4u) != 0)
            fullscreenSupport = FullscreenSupport::Rotatable;
        else if (rotations && width > height)
            fullscreenSupport = FullscreenSupport::Landscape;
        else
            fullscreenSupport = FullscreenSupport::None;
    }
    return fullscreenSupport;
}

bool Utils::doesFullscreen()
{
    const FullscreenSupport s = getFullscreenSupport();
    return s == FullscreenSupport::Rotatable || s == FullscreenSupport::Landscape;
}

bool Utils::rotateScreen(unsigned long angle) { return display().setRotation(static_cast<unsigned>(angle)); }

bool Utils::rotateScreen(OrientationType o)
{
    if (o != OrientationType::Portrait && o != OrientationType::Landscape)
        return false;
    // Compares with the recorded orientation, not with the display. A turn made below does not
    // update that record; setOrientation does.
    if (o == orientation)
        return true;
    return rotateScreen(o == OrientationType::Portrait ? 0ul : 4ul);
}

bool Utils::rotateToFullscreen()
{
    if (!doesFullscreen())
        return false;
    UtilsDisplay& d = display();
    if (d.screenWidth() > d.screenHeight())
        return true;
    if (getFullscreenSupport() != FullscreenSupport::Rotatable)
        return false;
    // The named device turns by 90 degrees (value 1), others by 270 (value 4).
    return rotateScreen(getDeviceName() == kClockwiseRotationDevice ? 1ul : 4ul);
}

// Answers true unless a foreground window is known, has a non-empty rectangle, reaches a screen
// edge and carries another title. A window with right 240 and bottom 300 therefore hides the
// application unless it is the main window, while one ending at 200 and 150 does not.
bool Utils::isAppVisible()
{
    const std::optional<UtilsDisplay::Window> front = display().foregroundWindow();
    if (!front)
        return true;
    const auto& r = *front;
    if (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0)
        return true;
    const auto screenEdge = [](int v) { return v == 240 || v == 320; };
    // A window that does not reach a screen edge leaves the application in view.
    if (!screenEdge(r.right) && !screenEdge(r.bottom))
        return true;
    return r.title == kMainWindowTitle;
}

std::string Utils::getDeviceName()
{
    if (deviceName.empty())
        deviceName = plat::DeviceProfile::current().oemName();
    return deviceName;
}

bool Utils::openURL(std::string_view url) { return plat::UrlOpener::open(url); }

void Utils::calcNetworkBitRate() {}
