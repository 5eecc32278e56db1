#pragma once

// A local calendar time, as the executable's time function fills it.
struct SystemTime {
    int year = 0;
    int month = 0;     // 1-12
    int dayOfWeek = 0; // 0 Sunday
    int day = 0;       // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int milliseconds = 0;
};
