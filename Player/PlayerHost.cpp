/*
 * Builds and takes down the window, the media engine and its event sink, and writes the skin file
 * that the registry names while the engine is made. create goes in a fixed order: registry value,
 * skin file, window, engine, listener, registry value back, then the stored volume and the window
 * shown. Each step that fails ends it with false, and the swap object's destructor still puts the
 * registry value back. The destructor undoes the rest, from the engine to the window, and saves
 * the volume for the next host.
 */
#include "Player/PlayerHost.h"

#include "Framework/base/PropertyManager.h"
#include "Framework/base/Utils.h"
#include "Player/Player.h"
#include "Player/PlayerScreen.h"
#include "platform/store/RegistryStore.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

// Points the registry's skin value at our skin file while the engine is made,
// and puts the value it found back when it goes, whatever happened meanwhile.
class SkinValueSwap {
public:
    bool begin(const std::filesystem::path& skinFile)
    {
        auto store = plat::RegistryStore::shared();
        if (!store ||
            store->openKey(plat::RegRoot::LocalMachine, plat::RegistryStore::kPlayerSkinsKey, m_key) != plat::RegStatus::Ok)
            return false;
        plat::RegValue saved;
        if (m_key.getValue(plat::RegistryStore::kPlayerSkinValue, saved) != plat::RegStatus::Ok)
            return false;
        const std::string path = skinFile.string();
        // Keeps the type of the value found, so that a reader of the registry meets the same kind
        // of value with another path in it.
        std::optional<plat::RegValue> ours = plat::RegValue::fromRaw(
            static_cast<std::uint32_t>(saved.type()), std::vector<std::uint8_t>(path.begin(), path.end()));
        if (!ours)
            return false;
        // Both are set before the write, so that restore has the old value to put back if the
        // write fails.
        m_saved = std::move(saved);
        m_holding = true;
        if (!written(m_key.setValue(plat::RegistryStore::kPlayerSkinValue, *ours))) {
            restore();
            return false;
        }
        return true;
    }
    // False when the value could not be written back.
    bool restore()
    {
        if (!m_holding)
            return true;
        // Cleared before the write, so the destructor doesn't try again after an explicit restore,
        // even one that failed.
        m_holding = false;
        return written(m_key.setValue(plat::RegistryStore::kPlayerSkinValue, m_saved));
    }
    ~SkinValueSwap() { restore(); }

private:
    // A value the store holds but could not save to its file is in force for this run.
    static bool written(plat::RegStatus s) { return s == plat::RegStatus::Ok || s == plat::RegStatus::IoError; }

    // Opened by begin and kept, since restore writes through the same key.
    plat::RegKey m_key;
    plat::RegValue m_saved;
    bool m_holding = false; // m_saved is to be put back
};

} // namespace

PlayerHost::PlayerHost()
{
    const std::string v = PropertyManager::getProperty("Volume");
    // atoi gives 0 for text that doesn't start with a number, so such a setting starts the player
    // silent; only an empty one gets the default.
    volume = v.empty() ? kDefaultVolume : std::atoi(v.c_str());
}

PlayerHost::~PlayerHost()
{
    // The listener goes first, so that events raised by stop or close don't reach the sink. The
    // volume is read while the engine is still open, and the engine goes before the window it
    // shows its picture in. Without an engine the stored setting is left as it was.
    if (engine) {
        engine->setListener(nullptr);
        PropertyManager::setProperty("Volume", std::to_string(engine->volume()));
        engine->stop();
        engine->close();
        engine.reset();
    }
    sink.reset();
    window.reset();
}

bool PlayerHost::create(int px, int py, int w, int h)
{
    x = px;
    y = py;
    width = w;
    height = h;

    std::filesystem::path skinFile;
    if (!Utils::getSknFileName(skinFile))
        return false;
    SkinValueSwap skin;
    if (!skin.begin(skinFile))
        return false;
    // The video area starts at 0, 0 and not at x, y, because the window itself is already placed
    // there: a 176 x 144 window gets the area 0,0,176,144.
    if (!writeSkinFile(0, 0, width, height))
        return false;

    if (!windowExists()) {
        // Held locally until its window exists, so a failure leaves the `window` member as it was.
        auto made = std::make_unique<PlayerHostWindow>();
        if (!made->create(plat::Rect::fromSize(x, y, width, height)))
            return false;
        made->host = this;
        window = std::move(made);
    }

    engine = plat::MediaEngine::create();
    if (!engine)
        return false;
    engine->setVideoWindow(window->id());
    // The engine starts loud, as the stored player did, until the stored volume is given.
    engine->setVolume(100);
    // The engine is handed a bare pointer, so the sink has to stay alive until the listener is
    // taken away in the destructor.
    sink = std::make_unique<WMEventDispatch>();
    engine->setListener(sink.get());

    // Done here and not left to the swap's destructor, because only an explicit call can report
    // that the old value was not written back. The window is not shown yet at this point.
    if (!skin.restore())
        return false;
    engine->setVolume(volume);
    window->show(true);
    return true;
}

void PlayerHost::setWaitCursor(bool on)
{
    // Only changes reach the screen, so repeated calls with the same value have no effect and one
    // `false` is enough to take the cursor back.
    if (on == waitCursorShown)
        return;
    Player::screen().setWaitCursor(on);
    waitCursorShown = on;
}

// The time is a parameter, so the same arguments give the same text each time. Only the created
// line, the dimensions, the orientation and the video area carry values; the other sections are
// written with their column headings and no rows.
std::string PlayerHost::skinFileText(const Debug::LocalTime& t, int x, int y, int width, int height)
{
    char created[64];
    std::snprintf(created, sizeof created, "%02i/%02i/%04i    %02i:%02i:%02i", t.month, t.day, t.year, t.hour,
                  t.minute, t.second);
    char dimensions[64];
    std::snprintf(dimensions, sizeof dimensions, "    Dimensions  %i, %i    96\n", width, height);
    char video[80];
    // The file wants two corners, not a size: x 10, y 20, width 176 and height 144 give
    // "10,20,186,164".
    std::snprintf(video, sizeof video, "%i,%i,%i,%i\n", x, y, x + width, y + height);

    std::string text;
    text += std::string(kSkinHeader) + "\n";
    text += "\n";
    text += std::string("// Created: ") + created + "\n";
    text += "\n";
    text += "[ Description ]\n";
    text += "//              <X,Y>       <DPI>\n";
    text += "//              ------      -----\n";
    text += dimensions;
    text += "\n";
    text += "//    <Orientation>\n";
    text += "//    -------------\n";
    text += "    Orientation Portrait\n";
    text += "\n";
    text += "[ Bitmaps ]\n";
    text += "\n";
    text += "//  <Name>      <File name>     <X,Y>\n";
    text += "//  ------      -----------     -----\n";
    text += "\n";
    text += "[ Buttons ]\n";
    text += "\n";
    text += "//  <Function> <Type>     <Location>     <Push Image Src>  <Dis Image Src>    <Hit R,G,B>  "
            "<Norm 2 Image Src>  <Push 2 Image Src>\n";
    text += "//  ---------- ------     ----------     ----------------  ---------------    -----------  "
            "------------------  ------------------\n";
    text += "\n";
    text += "[ Text ]\n";
    text += "\n";
    text += "//  <Item>       <Location>     <Align>  <Font>          <Color>\n";
    text += "//  ------       ----------     -------  ------          -------\n";
    text += "\n";
    text += "[ Marquee ]\n";
    text += "\n";
    text += "//  <Location>   <Font>       <Color>      <Text item combinations>\n";
    text += "//  ----------   ------       -------      ------------------------\n";
    text += "\n";
    text += "[ Trackbars ]\n";
    text += "\n";
    text += "//  <Function>  <Location>     <Dis Image Src>  <Thumb Image Src>  <Thumb Size>\n";
    text += "//  ----------  ----------     ---------------  -----------------  ------------\n";
    text += "\n";
    text += "[ Video ]\n";
    text += "\n";
    text += "//  <Location>\n";
    text += "//  ----------\n";
    text += video;
    text += "\n";
    return text;
}

bool PlayerHost::writeSkinFile(int x, int y, int width, int height)
{
    std::filesystem::path file;
    if (!Utils::getSknFileName(file))
        return false;
    std::error_code ec;
    // The error code form doesn't throw, and its result is ignored: a missing file is normal on
    // the first run, and the open below decides whether writing is possible.
    std::filesystem::remove(file, ec);
    std::filesystem::path folder;
    if (Utils::getAppPath(folder))
        Utils::createPath(folder);
    const std::string text = skinFileText(Debug::now(), x, y, width, height);
    // Binary mode keeps the "\n" line ends as they are on platforms that would otherwise turn them
    // into "\r\n".
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closed before the test, because buffered text may reach the file only now and a failure then
    // shows in the stream state.
    out.close();
    return static_cast<bool>(out);
}
