#pragma once

// A time window (epoch seconds) for which program data was requested.
struct LoadedRange {
    int begin = 0;
    int end = 0;
};
