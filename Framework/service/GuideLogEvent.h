#pragma once

// A guide session or banner impression for the usage log; times in epoch seconds.
struct GuideLogEvent {
    long guideStartTime = 0;
    long guideEndTime = 0;
    int bannerId = 0;
    long bannerDisplayTime = 0;
};
