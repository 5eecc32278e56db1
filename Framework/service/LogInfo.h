#pragma once

#include <string>

// One usage-log record, carried to the service in the next batch.
struct LogInfo {
    std::string time;     // epoch seconds when made, decimal
    std::string type;     // "reporting"
    std::string source;   // for example "App", "Vending", "Kivotalk"
    std::string category; // for example "rtsp", "subscribe", "request"
    std::string name;     // event name, for example "rtsp.play"
    std::string message;  // comma-separated details, mostly key=value

    bool operator==(const LogInfo&) const = default;
};
