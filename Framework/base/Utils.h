#pragma once

#include "Framework/base/AnimationType.h"
#include "Framework/base/FullscreenSupport.h"
#include "Framework/base/OrientationType.h"
#include "Framework/base/ScreenType.h"
#include "Framework/base/Sha1.h"
#include "Framework/base/SystemTime.h"
#include "Framework/base/UtilsDisplay.h"
#include "Framework/base/waitChannel.h"
#include "platform/core/Message.h"
#include "platform/shell/MessageBoxRequest.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>

class Player;
namespace plat {
class DrawContext;
}

// Application-wide state and helpers shared by every library: the main window
// and drawing contexts, orientation and screens, phone-state flags, time,
// numbers, text, paths, display rotation, device facts, alerts, debug
// switches, simulated progress, SMS and digests. Static members only.
//
// Threads: the phone-state flags are written by the phone-state thread and are
// atomics; everything else belongs to the UI thread.
class Utils {
public:
    // Seconds since 1970 (UTC).
    using EpochFunction = std::function<std::int64_t()>;
    // Seconds since 1970 to local time.
    using SystimeFunction = std::function<void(std::int64_t seconds, SystemTime& out)>;

    // The setting holding the signing key as 128 hexadecimal digits.
    static constexpr const char* kHmacKeySetting = "HMACKEY";
    // Application data given to the device-unique identifier: the first bytes of the signing key.
    static constexpr std::size_t kDeviceIdAppDataBytes = 12;
    static constexpr const char* kMainWindowTitle = "DravikTV";

    // ---- State
    static bool init(plat::WindowId window, void* instance);
    static void cleanUp();

    static plat::WindowId getMainWindow() { return mainWnd; }
    static void* getInstance() { return instance; }
    static plat::DrawContext* getMainDC() { return mainDC; }
    static void setMainDC(plat::DrawContext* dc) { mainDC = dc; }
    static plat::DrawContext* getDrawDC() { return drawDC; }
    static void setDrawDC(plat::DrawContext* dc) { drawDC = dc; }
    static OrientationType getOrientation() { return orientation; }
    static void setOrientation(OrientationType o) { orientation = o; }
    static OrientationType getOrigOrientation() { return origOrientation; }
    static void setOrigOrientation(OrientationType o) { origOrientation = o; }
    static ScreenType getCurrentScreen() { return currentScreen; }
    static void setCurrentScreen(ScreenType s) { currentScreen = s; }
    static ScreenType getPreviousScreen() { return previousScreen; }
    static void setPreviousScreen(ScreenType s) { previousScreen = s; }
    static void setFullscreen(bool on) { fullscreen = on; }
    static bool isFullscreen() { return fullscreen; }
    // "FullScreenModeByDefault" as read at start-up: a choice changed in the
    // settings takes effect at the next start.
    static void setFullScreenByDefault(bool on) { fullScreenByDefault = on; }
    static bool isFullScreenByDefault() { return fullScreenByDefault; }

    static bool getRadioOn() { return fRadioOn.load(); }
    static void setRadioOn(bool on) { fRadioOn.store(on); }
    static bool get1xRTTCoverageOn() { return f1xRTTCoverage.load(); }
    static void set1xRTTCoverageOn(bool on) { f1xRTTCoverage.store(on); }
    static bool getGPRSCoverageOn() { return GPRSCoverage.load(); }
    static void setGPRSCoverageOn(bool on) { GPRSCoverage.store(on); }
    static bool getRoamingOn() { return fRoaming.load(); }
    static void setRoamingOn(bool on) { fRoaming.store(on); }

    // Milliseconds.
    static long getBreakTimerWarning() { return breakTimerWarning; }
    static void setBreakTimerWarning(long ms) { breakTimerWarning = ms; }
    static long getBreakTimerShutdown() { return breakTimerShutdown; }
    static void setBreakTimerShutdown(long ms) { breakTimerShutdown = ms; }

    // Not owned.
    static Player* getCurrentPlayer() { return currentPlayer; }
    static void setCurrentPlayer(Player* player) { currentPlayer = player; }
    static bool getMuteEnableFlag() { return muteEnable; }
    static void setMuteEnableFlag(bool on) { muteEnable = on; }
    static bool getMuteFlag() { return mute; }
    static void setMuteFlag(bool on) { mute = on; }

    static bool isStaticChannel() { return staticChannelFlag; }
    static bool isWelcomeChannel() { return welcomeChannelFlag; }
    static void setStaticChannel(bool isStatic, bool isWelcome);
    static bool isFirstWelcomeChannel() { return firstWelcomeChannelFlag == 1; }
    static void setFirstWelcomeChannel(bool up, bool reset);

    static std::string getSessionID() { return sessionID; }
    static void setSessionID(std::string id) { sessionID = std::move(id); }

    // ---- The channel whose stream address is awaited
    static void setChannel(int id);
    static bool isGetUrl() { return channel.received; }
    static int getChannelID() { return channel.id; }
    static std::string& getChannelUrl() { return channel.url; }
    // Stores the address only for the awaited id and a non-empty address.
    static bool setGetUrl(int id, std::string url);

    // ---- Time
    static void setEpoch(EpochFunction function) { epoch = std::move(function); }
    static void setSystime(SystimeFunction function) { systime = std::move(function); }
    // 0 when no function is installed.
    static std::int64_t getEpochTime();
    // `out` is unchanged when no function is installed.
    static void getSystemTimeFromEpoch(std::int64_t seconds, SystemTime& out);
    // Local time as "hh:mm:ss"; "00:00:00" without a time function.
    static std::string epochToString(std::int64_t seconds);
    // Milliseconds since the library was loaded, right across the 32-bit tick's wrap.
    static long getTime();
    // Makes getTime count from the current tick (a harness that installs its
    // own clock after the library was loaded calls it).
    static void resetAppStartTime();

    // ---- Numbers
    // value + 0.5 truncated toward zero (so -2.5 gives -2); clamped to int.
    static int round(float value);
    // 0..n inclusive.
    static unsigned random(unsigned n);
    // low..high inclusive; low when high is not above low.
    static unsigned random(unsigned low, unsigned high);
    static unsigned long setAnimation(AnimationType type, unsigned long& bits);
    static bool animationIsSet(AnimationType type, unsigned long bits);
    static std::string intToString(int value);
    static std::string longToString(long value);

    // ---- Text (UTF-8 throughout; wide text only where a caller needs it)
    static std::wstring Char2WChar(std::string_view utf8);
    static std::string WChar2Char(std::wstring_view wide);
    // "" for null.
    static std::string WChar2String(const wchar_t* wide);
    // `name` followed by a decimal running number.
    static std::string uniqueName(const std::string& name);
    // Replaces &amp; &apos; &quot; &gt; &lt; in place, in that order, each kind
    // until none is left (so "&amp;amp;" becomes "&").
    static void decodeEncodedString(std::string& text);
    // The part before the first "?".
    static std::string truncateUrl(const std::string& url);

    // ---- Paths
    // The application's folder; false when none can be determined.
    static bool getAppPath(std::filesystem::path& out);
    // The player skin file: the executable's file name with its extension
    // replaced by ".skn", in the application's folder.
    static bool getSknFileName(std::filesystem::path& out);
    // Creates every missing level; true when the path is a directory afterwards.
    static bool createPath(const std::filesystem::path& path);

    // ---- Screen and device
    // Null restores the built-in display (not owned).
    static void setDisplay(UtilsDisplay* display);
    static FullscreenSupport getFullscreenSupport();
    static bool doesFullscreen();
    // 0 for 0 degrees, 1 for 90, 2 for 180, 4 for 270.
    static bool rotateScreen(unsigned long angle);
    // Only portrait (0) and landscape (2).
    static bool rotateScreen(OrientationType o);
    static bool rotateToFullscreen();
    static bool isAppVisible();
    // The device's OEM name; "" while it cannot be read (retried then).
    static std::string getDeviceName();
    // Only absolute http and https addresses; false for null.
    static bool openURL(std::string_view url);
    static bool openURL(const char* url) { return url != nullptr && openURL(std::string_view(url)); }
    // The bit-rate test download. No test transport exists in this system, so
    // it does nothing.
    static void calcNetworkBitRate();

    // ---- Alerts
    // A modal box with one OK button; returns when it is closed, having run
    // the application's queued events and due timers meanwhile; then the alert
    // is recorded in the usage log. Kinds "ERROR", "INFO" and "WARN" choose the
    // icon; any other text gives none. UI thread.
    static void KivoAlert(std::string message, std::string title, std::string kind);
    static bool isMessageBoxUp() { return messageBoxUp > 0; }
    static plat::MessageBoxIcon alertIcon(const std::string& kind);
    // Where an alert is recorded once its box is closed; the usage log hands
    // its own when it starts (Logging::init). Without one it is not recorded.
    using AlertRecorder = void (*)(std::string text);
    static void setAlertRecorder(AlertRecorder recorder) { alertRecorder.store(recorder); }

    // ---- Debug switches
    static void initDebug();
    static bool isDebugEnabled(const std::string& area);
    static void cleanUpDebug();

    // ---- Simulated progress: posts Progress with 1..limit, one a second.
    static void startFakeProgress(int limit);
    static void stopFakeProgress();
    static void fakeProgressUpdate(void* data);

    // ---- SMS (UTF-8 texts); the outcome is told by an alert.
    static void SendSMS(const std::string& recipient, const std::string& text, bool statusReport, bool defaultCentre,
                        const std::string& centre);

    // ---- Digests
    // The SHA-1 of `text` up to its terminator: with `hex` 40 upper-case digits
    // (no terminator written), else 20 bytes. False for null or empty input.
    static bool SHA1(const char* text, char* out, bool hex);
    // HMAC-SHA1 keyed by the configured signing key, as Base64: 28 characters
    // and a terminator into `out` (29 bytes). False, with `out` left empty,
    // when no valid key is configured or the input is unusable.
    static bool HMAC_SHA1(const char* data, int length, char* out);
    // "" when it cannot sign.
    static std::string HMAC_SHA1(std::string_view data);
    static std::string base64Encode(const void* bytes, int length);
    // The device's identifier for this application: HMAC-SHA1 over the
    // install's secret with the first bytes of the signing key as data. None
    // without a key or secret.
    static std::optional<Sha1Digest> generateDeviceUniqueID();

private:
    static UtilsDisplay& display();
    static std::optional<std::string> hmacKey();

    static plat::WindowId mainWnd;
    static void* instance;
    static plat::DrawContext* mainDC;
    static plat::DrawContext* drawDC;
    static OrientationType orientation;
    static OrientationType origOrientation;
    static ScreenType currentScreen;
    static ScreenType previousScreen;
    static EpochFunction epoch;
    static SystimeFunction systime;
    static std::uint32_t appStartTime;
    static FullscreenSupport fullscreenSupport;
    static bool fullscreen;
    static bool fullScreenByDefault;
    static std::atomic<bool> fRadioOn;
    static std::atomic<bool> f1xRTTCoverage;
    static std::atomic<bool> GPRSCoverage;
    static std::atomic<bool> fRoaming;
    static long breakTimerWarning;
    static long breakTimerShutdown;
    static Player* currentPlayer;
    static bool muteEnable;
    static bool mute;
    static waitChannel channel;
    static bool staticChannelFlag;
    static bool welcomeChannelFlag;
    static int firstWelcomeChannelFlag;
    static std::string sessionID;
    static std::string deviceName;
    static unsigned long uniqueId;
    static std::uint32_t randomSeed;
    static std::mt19937 generator;
    static UtilsDisplay* displayOverride;
    static bool bitRateCheck;

    // The alert lock: alerts from other threads wait; the UI thread may
    // enter again from an event handled while its box is open.
    static std::recursive_mutex criticalSection;
    static int messageBoxUp; // open alert boxes
    static std::atomic<AlertRecorder> alertRecorder; // set by Logging::init; any thread
    static std::string debugFlags;
    static int fakeProgress;
    static int fakeProgressLimit;
};
