/*
 * Answers questions about one recorded POST from its headers and its decoded document. The
 * document queries first check that the body decoded and otherwise give an empty optional, false,
 * zero or an empty list, so a caller can ask without checking. Nothing here changes the record.
 */
#include "testing/service/RecordedBatch.h"

#include "bindings/KivoTalk/KivotalkRequestType.h"

#include <cctype>

namespace testservice {

namespace {

bool sameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower() is undefined for negative values, which a plain char above 0x7F can be, hence
        // the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

} // namespace

std::optional<std::string> RecordedBatch::header(std::string_view name) const
{
    for (const auto& [key, value] : headers) {
        if (sameNoCase(key, name))
            return value;
    }
    return std::nullopt;
}

std::optional<std::string> RecordedBatch::sessionId() const
{
    return document ? document->sessionId : std::nullopt;
}

std::optional<std::string> RecordedBatch::userId() const
{
    return document ? document->userId : std::nullopt;
}

std::optional<std::string> RecordedBatch::echoValue() const
{
    return document ? document->echoValue : std::nullopt;
}

bool RecordedBatch::hasClientLog() const
{
    return document && document->clientLog;
}

// The pointers lead into document and stay valid while this record, or a copy sharing the
// document, lives. Null elements are skipped, so positions can differ from those in the array.
std::vector<const KivoTalk::LogEventType*> RecordedBatch::logEvents() const
{
    std::vector<const KivoTalk::LogEventType*> out;
    if (!hasClientLog())
        return out;
    const auto& events = document->clientLog->events;
    for (int i = 0; i < KivoTalk::Object::arrayGetLength(events); ++i) {
        if (const auto* e = KivoTalk::Object::arrayGetDataObject(events, i))
            out.push_back(e);
    }
    return out;
}

std::size_t RecordedBatch::requestCount() const
{
    return document ? static_cast<std::size_t>(KivoTalk::Object::arrayGetLength(document->requests)) : 0;
}

std::vector<RequestKind> RecordedBatch::kinds() const
{
    std::vector<RequestKind> out;
    if (!document)
        return out;
    for (int i = 0; i < KivoTalk::Object::arrayGetLength(document->requests); ++i) {
        const auto* r = KivoTalk::Object::arrayGetDataObject(document->requests, i);
        // A null element still gets an entry, so kinds()[i] belongs to request i and the size
        // equals requestCount().
        out.push_back(r ? kindOf(*r) : kNoKind);
    }
    return out;
}

} // namespace testservice
