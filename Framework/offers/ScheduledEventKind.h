#pragma once

// What a scheduled event offers.
enum class ScheduledEventKind : int {
    CallToAction = 0,
    FeatureBanner = 1,
    Other = 2, // any other event type, and a new event
};
