/*
 * Holds the storage for the application-wide state and the plain helpers that work on it: channel
 * bookkeeping, clock conversion, rounding and random numbers. Epoch and calendar time come from
 * functions installed from outside, while elapsed time is measured on the platform's tick counter.
 * The awaited channel takes two calls in order: setChannel names an id and clears the received
 * mark, then setGetUrl accepts an address for that id alone. The random generator seeds itself
 * from the elapsed time on its first use.
 */
#include "Framework/base/Utils.h"

#include "platform/core/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

plat::WindowId Utils::mainWnd = 0;
void* Utils::instance = nullptr;
plat::DrawContext* Utils::mainDC = nullptr;
plat::DrawContext* Utils::drawDC = nullptr;
OrientationType Utils::orientation = OrientationType::NoOrientation;
OrientationType Utils::origOrientation = OrientationType::NoOrientation;
ScreenType Utils::currentScreen = ScreenType::NoScreen;
ScreenType Utils::previousScreen = ScreenType::NoScreen;
Utils::EpochFunction Utils::epoch;
Utils::SystimeFunction Utils::systime;
// Read during static initialisation, so the clock must be usable before init is called.
std::uint32_t Utils::appStartTime = plat::Clock::current().tickMs();
FullscreenSupport Utils::fullscreenSupport = FullscreenSupport::Undetermined;
bool Utils::fullscreen = false;
bool Utils::fullScreenByDefault = false;
std::atomic<bool> Utils::fRadioOn{true};
std::atomic<bool> Utils::f1xRTTCoverage{false};
std::atomic<bool> Utils::GPRSCoverage{false};
std::atomic<bool> Utils::fRoaming{false};
long Utils::breakTimerWarning = 0;
long Utils::breakTimerShutdown = 0;
Player* Utils::currentPlayer = nullptr;
bool Utils::muteEnable = false;
bool Utils::mute = false;
waitChannel Utils::channel;
bool Utils::staticChannelFlag = false;
bool Utils::welcomeChannelFlag = false;
// 0 while counting is off; otherwise a running count in which 1 marks the first welcome channel.
int Utils::firstWelcomeChannelFlag = 0;
std::string Utils::sessionID = "unknow";
std::string Utils::deviceName;
unsigned long Utils::uniqueId = 0;
// 0 means not seeded yet, so a seed of 0 must not be stored here.
std::uint32_t Utils::randomSeed = 0;
std::mt19937 Utils::generator;
UtilsDisplay* Utils::displayOverride = nullptr;
bool Utils::bitRateCheck = false;
std::recursive_mutex Utils::criticalSection;
int Utils::messageBoxUp = 0;
std::atomic<Utils::AlertRecorder> Utils::alertRecorder{nullptr};
std::string Utils::debugFlags;
int Utils::fakeProgress = -1;
int Utils::fakeProgressLimit = -1;

bool Utils::init(plat::WindowId window, void* inst)
{
    mainWnd = window;
    instance = inst;
    return true;
}

// Window, instance, channel and random seed keep their values; only answers that would go stale
// are dropped.
void Utils::cleanUp()
{
    // What is cached per run is asked again in the next one.
    fullscreenSupport = FullscreenSupport::Undetermined;
    fullScreenByDefault = false;
    deviceName.clear();
    bitRateCheck = false;
}

void Utils::setStaticChannel(bool isStatic, bool isWelcome)
{
    staticChannelFlag = isStatic;
    welcomeChannelFlag = isWelcome;
}

// Only a reset starts the count, at 1; before that, up and down are ignored. From 1 an up gives 2,
// so isFirstWelcomeChannel turns false, and a down restores 1. A further down gives 0, which stops
// counting until the next reset.
void Utils::setFirstWelcomeChannel(bool up, bool reset)
{
    if (reset)
        firstWelcomeChannelFlag = 1;
    else if (firstWelcomeChannelFlag != 0)
        firstWelcomeChannelFlag += up ? 1 : -1;
}

// The previous address stays in channel.url, so only the received mark tells whether it belongs to
// the new id.
void Utils::setChannel(int id)
{
    channel.id = id;
    channel.received = false;
}

// An answer for an id no longer awaited is dropped, so a late one cannot replace the current
// address.
bool Utils::setGetUrl(int id, std::string url)
{
    if (id != channel.id || url.empty())
        return false;
    channel.url = std::move(url);
    channel.received = true;
    return true;
}

std::int64_t Utils::getEpochTime() { return epoch ? epoch() : 0; }

void Utils::getSystemTimeFromEpoch(std::int64_t seconds, SystemTime& out)
{
    if (systime)
        systime(seconds, out);
}

std::string Utils::epochToString(std::int64_t seconds)
{
    SystemTime t;
    getSystemTimeFromEpoch(seconds, t);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return text;
}

long Utils::getTime()
{
    // Unsigned 32-bit difference: right across the tick counter's wrap.
    const std::uint32_t elapsed = plat::Clock::current().tickMs() - appStartTime;
    return static_cast<long>(elapsed);
}

void Utils::resetAppStartTime() { appStartTime = plat::Clock::current().tickMs(); }

// The sum is made in double so that a large float does not swallow the 0.5. NaN and the limits are
// tested before the cast, because converting such values to int is undefined.
int Utils::round(float value)
{
    const double v = static_cast<double>(value) + 0.5;
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v); // truncates toward zero
}

unsigned Utils::random(unsigned n)
{
    if (randomSeed == 0) {
        // A first call in the very millisecond of loading must still count as seeded.
        randomSeed = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(getTime()));
        generator.seed(randomSeed);
    }
    const std::uint32_t value = generator();
    // n + 1 wraps to 0 for the largest n: every value is in range then.
    const unsigned range = n + 1u;
    // With n = 9 the range is 10, and a draw of 57 gives 7.
    return range == 0 ? value : value % range;
}

unsigned Utils::random(unsigned low, unsigned high)
{
    if (high <= low)
        return low;
    // Low 5 and high 8 draw 0..3, giving 5..8.
    return low + random(high - low);
}

unsigned long Utils::setAnimation(AnimationType type, unsigned long& bits)
{
    bits |= animationBit(type);
    return bits;
}

bool Utils::animationIsSet(AnimationType type, unsigned long bits) { return (bits & animationBit(type)) != 0; }

std::string Utils::intToString(int value) { return std::to_string(value); }

std::string Utils::longToString(long value) { return std::to_string(value); }
