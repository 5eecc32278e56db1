/*
 * Keeps one entry's programs, the time windows requested for it, and the decision whether more
 * data is needed. Programs stay sorted by unique start, which the binary search and the merge
 * depend on. A lineup calls needsProgramData and then marks the window through addLoadedRange
 * before the answer arrives; detailFailed takes the mark back, so a loaded range may still be
 * waiting for its answer. Both need tests ask ownNeed first, which holds requests back while one
 * is out or the retry wait runs.
 */
#include "Framework/guide/GuideChannel.h"

#include "Framework/base/Utils.h"
#include "Framework/guide/RequestMarks.h"

#include <algorithm>
#include <cstdint>

namespace {
// The sum is taken in 64 bits because start plus duration can pass the range of int.
std::int64_t endOf(const GuideProgram& p) { return std::int64_t{p.start} + p.duration; }
} // namespace

GuideProgram* GuideChannel::findProgram(int begin, int length, int& index) const
{
    const std::int64_t b = begin;
    const std::int64_t e = std::int64_t{begin} + length;
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const GuideProgram& p = *programs[i];
        const std::int64_t end = endOf(p);
        // Windows are half open: for [100, 200) a program from 50 to 100 is no match, one from 50
        // to 101 is. The third test catches a program that spans the whole window with both its
        // ends outside.
        if ((p.start >= b && p.start < e) || (end > b && end <= e) || (p.start <= b && end >= e)) {
            index = static_cast<int>(i);
            return programs[i].get();
        }
    }
    return nullptr;
}

int GuideChannel::findProgramIndex(int start) const
{
    for (std::size_t i = 0; i < programs.size(); ++i)
        if (programs[i]->start == start)
            return static_cast<int>(i);
    return -1;
}

void GuideChannel::removeProgram(int start)
{
    const int i = findProgramIndex(start);
    if (i >= 0)
        programs.erase(programs.begin() + i);
}

namespace {
bool startsBefore(const std::unique_ptr<GuideProgram>& a, const std::unique_ptr<GuideProgram>& b)
{
    return a->start < b->start;
}
} // namespace

bool GuideChannel::addProgram(std::unique_ptr<GuideProgram> program)
{
    if (!program || program->start < 0)
        return false;
    // The first program not starting earlier is the place for a replacement as well as an
    // insertion, so order and unique starts both hold.
    auto at = std::lower_bound(programs.begin(), programs.end(), program, startsBefore);
    if (at != programs.end() && (*at)->start == program->start)
        *at = std::move(program);
    else
        programs.insert(at, std::move(program));
    return true;
}

void GuideChannel::addPrograms(std::vector<std::unique_ptr<GuideProgram>> batch)
{
    // Nulls have to go before the sort, whose comparison dereferences both sides.
    std::erase_if(batch, [](const auto& p) { return !p || p->start < 0; });
    // Stability keeps equal starts in their order of arrival, so the last of them reaches the
    // merge last.
    std::stable_sort(batch.begin(), batch.end(), startsBefore);
    std::vector<std::unique_ptr<GuideProgram>> merged;
    merged.reserve(programs.size() + batch.size());
    auto held = programs.begin();
    for (auto& p : batch) {
        while (held != programs.end() && (*held)->start < p->start)
            merged.push_back(std::move(*held++));
        if (held != programs.end() && (*held)->start == p->start)
            ++held; // replaced (freed with `programs`)
        if (!merged.empty() && merged.back()->start == p->start)
            merged.back() = std::move(p); // a later one of the batch wins
        else
            merged.push_back(std::move(p));
    }
    while (held != programs.end())
        merged.push_back(std::move(*held++));
    programs = std::move(merged);
}

void GuideChannel::clearPrograms()
{
    programs.clear();
    loadedRanges.clear();
}

std::vector<GuideProgram*> GuideChannel::getPrograms(int begin, int length) const
{
    std::vector<GuideProgram*> out;
    if (!hasSchedule || begin < 0 || length < 0)
        return out;
    int index = 0;
    if (!findProgram(begin, length, index))
        return out;
    const std::int64_t b = begin;
    const std::int64_t e = std::int64_t{begin} + length;
    out.push_back(programs[static_cast<std::size_t>(index)].get());
    for (std::size_t i = static_cast<std::size_t>(index) + 1; i < programs.size(); ++i) {
        const GuideProgram& p = *programs[i];
        const std::int64_t end = endOf(p);
        if (!((p.start >= b && p.start < e) || (end > b && end <= e)))
            break;
        out.push_back(programs[i].get());
    }
    return out;
}

void GuideChannel::addLoadedRange(int begin, int end)
{
    if (!hasSchedule)
        return;
    for (LoadedRange& r : loadedRanges) {
        // A window that touches one end of a range stretches it: [0, 100) and [100, 200) become
        // [0, 200). Ranges are not joined with each other, so the list may hold neighbours that
        // touch.
        if (r.begin <= begin && begin <= r.end && r.begin < end && end <= r.end)
            return;
        if (r.begin <= begin && begin <= r.end && r.end < end) {
            r.end = end;
            return;
        }
        if (begin < r.begin && r.begin <= end && end <= r.end) {
            r.begin = begin;
            return;
        }
    }
    loadedRanges.push_back({begin, end});
}

void GuideChannel::forgetRange(int begin, int end)
{
    if (end <= begin)
        return;
    std::vector<LoadedRange> kept;
    kept.reserve(loadedRanges.size() + 1);
    for (const LoadedRange& r : loadedRanges) {
        if (r.end <= begin || r.begin >= end) {
            kept.push_back(r);
            continue;
        }
        // Taking [100, 200) out of [50, 300) leaves [50, 100) and [200, 300).
        if (r.begin < begin)
            kept.push_back({r.begin, begin});
        if (r.end > end)
            kept.push_back({end, r.end});
    }
    loadedRanges = std::move(kept);
}

void GuideChannel::detailFailed(int begin, int end, long nowMs)
{
    detailPending = false;
    detailFailedAt = nowMs;
    forgetRange(begin, end);
    // The placeholder made when asking stands for a detail that never came.
    if (!hasSchedule && !detailSeen)
        placeholder.reset();
}

long GuideChannel::detailRetryIn(long nowMs) const { return RequestMarks::waitLeft(detailFailedAt, nowMs); }

bool GuideChannel::addressExpired() const
{
    return urlExpiry != -1 && Utils::getTime() / 1000 > urlExpiry;
}

std::optional<bool> GuideChannel::ownNeed() const
{
    // These checks come first: an entry without an address would otherwise be requested again on
    // each pass while its request is still out.
    if (detailPending || backEntry || detailRetryIn(Utils::getTime()) > 0)
        return false;
    if (!premium && url.empty() && !folder)
        return true;
    if (addressExpired() && !folder)
        return true;
    return std::nullopt;
}

bool GuideChannel::getMissingRange(int a, int b, int& missingBegin, int& missingEnd, bool& anchorEnd) const
{
    missingBegin = a;
    missingEnd = b;
    // When the entry's own state asks for data, the full window [a, b) is reported and `anchorEnd`
    // keeps the caller's value.
    if (const std::optional<bool> own = ownNeed())
        return *own;
    if (!hasSchedule)
        return !placeholder;
    for (const LoadedRange& r : loadedRanges) {
        const int d = r.begin;
        const int e = r.end;
        // For [100, 200) with [50, 150) loaded, the missing part becomes [150, 200), to be fetched
        // forward from 150. With [150, 250) loaded it becomes [100, 150), to be fetched backward
        // from its end.
        if (d <= a && a < e) {
            if (d < b && b <= e)
                return false;
            missingBegin = e;
            anchorEnd = false;
        } else if (a >= e) {
            anchorEnd = true;
        } else if (a < d) {
            if (b < d)
                anchorEnd = true;
            else if (b <= e) {
                missingEnd = d;
                anchorEnd = true;
            } else
                anchorEnd = false;
        }
    }
    return true;
}

bool GuideChannel::needsProgramData(int begin, int end)
{
    if (const std::optional<bool> own = ownNeed())
        return *own;
    if (hasSchedule) {
        for (const LoadedRange& r : loadedRanges)
            if (r.begin <= begin && begin < r.end && r.begin < end && end <= r.end)
                return false;
        return true;
    }
    // The placeholder doubles as the mark that the entry's text was asked for, so a later call
    // that gets this far answers false.
    if (placeholder)
        return false;
    placeholder = std::make_unique<GuideProgram>();
    placeholder->title = name;
    placeholder->description = name;
    placeholder->channel = this;
    return true;
}
