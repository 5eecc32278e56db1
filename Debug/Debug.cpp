#include "Debug/Debug.h"

#include "Debug/LogRedactor.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// All state below is guarded by g_lock.
std::mutex g_lock;
int hLog = -1; // descriptor of the open log; -1 when none
std::filesystem::path g_logPath;
std::array<char, Debug::kBufferSize> debugBuffer;
Debug::TimeSource g_timeSource;

Debug::LocalTime systemLocalTime()
{
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

Debug::LocalTime nowLocked()
{
    return g_timeSource ? g_timeSource() : systemLocalTime();
}

std::string stamp(const Debug::LocalTime& t)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

// Write errors are ignored: the log must never stop the program.
void writeAll(const char* data, std::size_t length)
{
    while (hLog >= 0 && length > 0) {
        ssize_t done = ::write(hLog, data, length);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += done;
        length -= static_cast<std::size_t>(done);
    }
}

void closeLocked()
{
    if (hLog < 0)
        return;
    std::string last = "\n" + stamp(nowLocked());
    writeAll(last.data(), last.size());
    ::close(hLog);
    hLog = -1;
    g_logPath.clear();
}

} // namespace

bool Debug::opengLog(const std::filesystem::path& folder)
{
    std::lock_guard lock(g_lock);
    // Replacing the handle without closing would leak the first file and lose
    // its closing stamp.
    closeLocked();

    const std::string first = stamp(nowLocked());
    std::filesystem::path path = folder / (first + "_debug.txt");
    // The log holds service documents: owner-only, and never written through a
    // link planted at its name.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    ::fchmod(fd, 0600); // a replaced file keeps its old mode otherwise
    hLog = fd;
    g_logPath = path;
    std::string line = first + "\n";
    writeAll(line.data(), line.size());
    return true;
}

void Debug::writeLog(const char* format, ...)
{
    std::lock_guard lock(g_lock);
    if (hLog < 0 || format == nullptr)
        return;
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(debugBuffer.data(), kBufferSize - 1, format, args);
    va_end(args);
    if (n < 0)
        return;
    std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(n), kBufferSize - 2);
    debugBuffer[length] = '\n';
    writeAll(debugBuffer.data(), length + 1);
}

void Debug::writeRawLog(const char* text)
{
    std::lock_guard lock(g_lock);
    if (hLog < 0 || text == nullptr)
        return;
    std::string entry = LogRedactor::redact(text);
    entry += "\n\n";
    writeAll(entry.data(), entry.size());
}

void Debug::closeLog()
{
    std::lock_guard lock(g_lock);
    closeLocked();
}

bool Debug::isOpen()
{
    std::lock_guard lock(g_lock);
    return hLog >= 0;
}

std::filesystem::path Debug::logPath()
{
    std::lock_guard lock(g_lock);
    return g_logPath;
}

void Debug::setTimeSource(TimeSource source)
{
    std::lock_guard lock(g_lock);
    g_timeSource = std::move(source);
}

Debug::LocalTime Debug::now()
{
    std::lock_guard lock(g_lock);
    return nowLocked();
}
