#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

// The debug log: one text file per run, named after the local time at which it
// was opened. Lines end with a single line feed; no byte-order mark.
// Writers may call from any thread; each entry is written whole.
class Debug {
public:
    struct LocalTime {
        int year = 0;   // e.g. 2007
        int month = 0;  // 1-12
        int day = 0;    // 1-31
        int hour = 0;   // 0-23
        int minute = 0; // 0-59
        int second = 0; // 0-60
    };
    using TimeSource = std::function<LocalTime()>;

    // Size of the formatting buffer of writeLog; a formatted entry keeps at most
    // kBufferSize - 2 characters, so the entry with its line feed fits.
    static constexpr std::size_t kBufferSize = 20480;

    // Creates "<folder>/YYYYMMDDhhmmss_debug.txt" (mode 0600, replacing a file of
    // that name) and writes the stamp as the first line. A log already open is
    // closed first. False when the file cannot be created; no log is open then.
    static bool opengLog(const std::filesystem::path& folder);
    // printf-style; text beyond kBufferSize - 2 characters is cut; a line feed
    // is appended. Nothing without an open log.
    static void writeLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // A whole document, followed by two line feeds. Session ids and signatures
    // inside it are replaced by LogRedactor::kMask before it reaches the file.
    static void writeRawLog(const char* text);
    // Writes "\n" and the closing stamp (no final line feed) and closes the file.
    static void closeLog();

    static bool isOpen();
    // Path of the open log; empty when none is open.
    static std::filesystem::path logPath();

    // The clock that names and stamps the log; an empty function restores the
    // system's local time. The executable installs its own wall-clock function.
    static void setTimeSource(TimeSource source);
    static LocalTime now();
};
