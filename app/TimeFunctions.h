#pragma once

#include "Framework/base/SystemTime.h"

#include <cstdint>

using EpochFunction = std::int64_t (*)();
using LocalTimeFunction = bool (*)(std::int64_t, SystemTime&);

// Whole seconds since 1970-01-01 00:00:00 UTC from the platform clock (which
// tests replace). Kept in 64 bits: it does not wrap in 2038.
std::int64_t getEpochSeconds();

// Seconds since 1970 (signed) to the local time of day; milliseconds 0.
// False, with `out` unchanged, when the value cannot be converted.
bool epochToSystemTime(std::int64_t seconds, SystemTime& out);
