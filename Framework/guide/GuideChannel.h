#pragma once

#include "Framework/guide/GuideProgram.h"
#include "Framework/guide/LoadedRange.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class GuideLineup;

// One entry of a lineup: a channel, a sub-folder (its id is the lineup it
// opens) or a synthetic back entry. UI thread only.
class GuideChannel {
public:
    GuideChannel() = default;
    GuideChannel(const GuideChannel&) = delete;
    GuideChannel& operator=(const GuideChannel&) = delete;

    // The first program overlapping [begin, begin + length), with its position.
    GuideProgram* findProgram(int begin, int length, int& index) const;
    // -1 when no program starts exactly at `start`.
    int findProgramIndex(int start) const;
    void removeProgram(int start);
    // Takes the program; false (and it is freed) for a negative start. A
    // program of the same start is replaced; the list stays sorted.
    bool addProgram(std::unique_ptr<GuideProgram> program);
    // As addProgram for each, in order (a later one of the same start wins),
    // in one merge.
    void addPrograms(std::vector<std::unique_ptr<GuideProgram>> batch);
    void clearPrograms();
    // The programs overlapping the window, in order (not owned by the list);
    // empty for a channel without schedule or negative arguments.
    std::vector<GuideProgram*> getPrograms(int begin, int length) const;
    void addLoadedRange(int begin, int end);

    // Whether the window [a, b) lacks data; the missing part and the anchor
    // flag (true: a request should end at the missing end) are written.
    bool getMissingRange(int a, int b, int& missingBegin, int& missingEnd, bool& anchorEnd) const;
    // Whether a block request should name this entry; may make the placeholder.
    bool needsProgramData(int begin, int end);

    // A detail request naming this entry failed (or its answer left the entry
    // out) at application time `nowMs`: it is no longer pending, the window
    // [begin, end) counts as not fetched, and the entry is not asked for
    // again until the retry wait is over.
    void detailFailed(int begin, int end, long nowMs);
    // Milliseconds until a failed detail may be asked again; 0 when it may now.
    long detailRetryIn(long nowMs) const;
    // Takes [begin, end) out of the loaded ranges.
    void forgetRange(int begin, int end);

    bool isPlainChannel() const { return !folder && !backEntry; }

    std::vector<std::unique_ptr<GuideProgram>> programs; // sorted by start, unique starts
    std::vector<LoadedRange> loadedRanges;
    int id = -1;
    int iconId = -1;
    int number = -1;
    int index = -1; // position in the service's list
    bool hasSchedule = false;
    bool premium = false; // in a package not bought
    bool clip = false;
    bool audioOnly = false;
    bool folder = false;
    bool folderAttribute = false; // stored, not interpreted
    bool folderFlag = false; // copied into ChannelInfo, not interpreted
    bool backEntry = false;
    int targetLineupId = -1; // back entries
    bool detailSeen = false;
    bool dirty = false; // waits for the channel cache
    bool detailPending = false;
    long detailFailedAt = -1; // application ms of the last failed detail request; -1 none
    std::string name = "loading...";
    std::string description = "loading...";
    std::string url;
    long urlExpiry = -1; // application seconds; -1 never
    std::unique_ptr<GuideProgram> placeholder; // channels without schedule
    GuideLineup* lineup = nullptr; // the owner, not owned

private:
    bool addressExpired() const;
    // What the channel's own state decides before its loaded ranges are
    // looked at: false while no request may go out, true while it has no
    // usable address; empty when the ranges decide.
    std::optional<bool> ownNeed() const;
};
