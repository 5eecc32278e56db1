/*
 * Copies a markup document while replacing sensitive text and attribute values with a mask. redact
 * makes one forward pass, keeping a stack of open elements so that it knows whether text lies
 * inside a sensitive one. isSensitiveName judges element and attribute names by built-in rules and
 * by the names registered through addSensitiveName, which share one locked set. Malformed input is
 * not rejected: an unfinished construct simply runs to the end of the document.
 */
#include "Debug/LogRedactor.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <vector>

namespace {

std::mutex g_namesLock;
// Built on the first call, so names can be registered even while other static objects are still
// being initialised.
std::set<std::string>& extraNames() // guarded by g_namesLock
{
    static std::set<std::string> names;
    return names;
}

// Changes only A to Z, independent of the locale; other bytes pass through.
std::string lowerAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool startsWith(std::string_view s, std::size_t at, std::string_view prefix)
{
    // Near the end substr yields a shorter piece, which compares unequal, so no length check is
    // needed. The position itself must not exceed the size.
    return s.substr(at, prefix.size()) == prefix;
}

// Character data: masked inside a sensitive element, keeping the whitespace
// around it so the document's layout stays readable.
void appendText(std::string& out, std::string_view text, bool masked)
{
    if (!masked) {
        out.append(text);
        return;
    }
    std::size_t first = 0;
    while (first < text.size() && isSpace(text[first]))
        ++first;
    // Text of whitespace alone holds no value to hide and is mostly indentation, so it is kept.
    if (first == text.size()) {
        out.append(text);
        return;
    }
    std::size_t last = text.size();
    while (last > first && isSpace(text[last - 1]))
        --last;
    // For "\n  abc \n" the output is the leading "\n  ", the mask and the trailing " \n". The mask
    // has a fixed length, so the length of the value does not show.
    out.append(text.substr(0, first));
    out.append(LogRedactor::kMask);
    out.append(text.substr(last));
}

} // namespace

bool LogRedactor::isSensitiveName(std::string_view name)
{
    // Judges the local name only: "ns:Session-ID" becomes "Session-ID", then "session-id", then
    // "sessionid", which matches.
    if (auto colon = name.rfind(':'); colon != std::string_view::npos)
        name.remove_prefix(colon + 1);
    std::string lower = lowerAscii(name);
    {
        std::lock_guard lock(g_namesLock);
        // Registered names are compared before hyphens and underscores are removed, so they match
        // with exactly the separators they were added with, in either case.
        if (extraNames().count(lower))
            return true;
    }
    lower.erase(std::remove_if(lower.begin(), lower.end(), [](char c) { return c == '-' || c == '_'; }),
                lower.end());
    // These short names must match whole. Searched for as parts, "sid" would also hit "inside" and
    // "sig" would hit "design".
    if (lower == "session" || lower == "sid" || lower == "sig")
        return true;
    for (std::string_view part : {"sessionid", "signature", "hmac"}) {
        if (lower.find(part) != std::string::npos)
            return true;
    }
    return false;
}

void LogRedactor::addSensitiveName(std::string_view name)
{
    // Stored in the form isSensitiveName looks up, without prefix and in lower case; adding a name
    // twice has no effect.
    if (auto colon = name.rfind(':'); colon != std::string_view::npos)
        name.remove_prefix(colon + 1);
    std::lock_guard lock(g_namesLock);
    extraNames().insert(lowerAscii(name));
}

// In <a sid="12"><Session> x </Session></a>, both 12 and x are replaced by the mask, while tags,
// quotes and spaces stay as they were.
std::string LogRedactor::redact(std::string_view doc)
{
    std::string out;
    out.reserve(doc.size());
    std::vector<bool> open; // one entry per open element: is it sensitive
    // Always equals the number of true entries in open. While it is above 0 text is masked, so an
    // ordinary child inside a sensitive element is covered too.
    std::size_t sensitiveOpen = 0;
    const std::size_t n = doc.size();
    std::size_t i = 0;

    // Masks everything from the given position and ends the scan by moving i to the end.
    auto maskRest = [&](std::size_t from) {
        appendText(out, doc.substr(from), true);
        i = n;
    };

    while (i < n) {
        if (doc[i] != '<') {
            std::size_t end = doc.find('<', i);
            if (end == std::string_view::npos)
                end = n;
            appendText(out, doc.substr(i, end - i), sensitiveOpen > 0);
            i = end;
            continue;
        }
        // Taken as one unit, so that tags written inside a comment do not disturb the stack. This
        // and the CDATA test must come before the general "<!" test, which would stop at the first
        // ">".
        if (startsWith(doc, i, "<!--")) {
            std::size_t end = doc.find("-->", i + 4);
            std::size_t stop = end == std::string_view::npos ? n : end + 3;
            out.append(doc.substr(i, stop - i));
            i = stop;
            continue;
        }
        if (startsWith(doc, i, "<![CDATA[")) {
            std::size_t body = i + 9;
            std::size_t end = doc.find("]]>", body);
            // Without an end marker the rest of the document counts as the section's body.
            if (end == std::string_view::npos) {
                out.append("<![CDATA[");
                if (sensitiveOpen > 0) {
                    maskRest(body);
                } else {
                    out.append(doc.substr(body));
                    i = n;
                }
                continue;
            }
            out.append("<![CDATA[");
            appendText(out, doc.substr(body, end - body), sensitiveOpen > 0);
            out.append("]]>");
            i = end + 3;
            continue;
        }
        if (startsWith(doc, i, "<?") || startsWith(doc, i, "<!")) {
            std::size_t end = doc.find('>', i);
            std::size_t stop = end == std::string_view::npos ? n : end + 1;
            out.append(doc.substr(i, stop - i));
            i = stop;
            continue;
        }
        if (startsWith(doc, i, "</")) {
            std::size_t end = doc.find('>', i);
            std::size_t stop = end == std::string_view::npos ? n : end + 1;
            out.append(doc.substr(i, stop - i));
            // An end tag closes the innermost open element. With nothing open it is only copied,
            // so the counter cannot drop below zero.
            if (!open.empty()) {
                if (open.back())
                    --sensitiveOpen;
                open.pop_back();
            }
            i = stop;
            continue;
        }

        // Start tag: name, attributes, then ">" or "/>".
        std::size_t j = i + 1;
        while (j < n && !isSpace(doc[j]) && doc[j] != '>' && doc[j] != '/')
            ++j;
        const bool sensitive = isSensitiveName(doc.substr(i + 1, j - i - 1));
        out.append(doc.substr(i, j - i));
        bool selfClosing = false;
        bool closed = false;
        while (j < n) {
            char c = doc[j];
            if (c == '>') {
                out.push_back(c);
                ++j;
                closed = true;
                break;
            }
            if (c == '/' && j + 1 < n && doc[j + 1] == '>') {
                out.append("/>");
                j += 2;
                closed = selfClosing = true;
                break;
            }
            // A slash that does not end the tag is copied and skipped like a space.
            if (isSpace(c) || c == '/') {
                out.push_back(c);
                ++j;
                continue;
            }
            std::size_t nameStart = j;
            // The name is empty if "=" comes first, but that "=" is consumed below, so each pass
            // of the loop moves j forward.
            while (j < n && !isSpace(doc[j]) && doc[j] != '=' && doc[j] != '>' && doc[j] != '/')
                ++j;
            const bool sensitiveAttr = isSensitiveName(doc.substr(nameStart, j - nameStart));
            out.append(doc.substr(nameStart, j - nameStart));
            while (j < n && isSpace(doc[j]))
                out.push_back(doc[j++]);
            // An attribute without a value; the next pass carries on from this character.
            if (j >= n || doc[j] != '=')
                continue;
            out.push_back(doc[j++]);
            while (j < n && isSpace(doc[j]))
                out.push_back(doc[j++]);
            if (j >= n)
                break;
            std::size_t valueStart;
            std::size_t valueEnd;
            if (doc[j] == '"' || doc[j] == '\'') {
                char quote = doc[j];
                out.push_back(quote);
                valueStart = j + 1;
                valueEnd = doc.find(quote, valueStart);
                // With no closing quote the end of the value is unknown. If the attribute, its
                // element or an enclosing element is sensitive, everything that follows is masked.
                if (valueEnd == std::string_view::npos) {
                    if (sensitiveAttr || sensitive || sensitiveOpen > 0) {
                        maskRest(valueStart);
                    } else {
                        out.append(doc.substr(valueStart));
                        i = n;
                    }
                    j = n;
                    break;
                }
                // An empty value stays empty, which shows in the log that nothing was sent.
                if (sensitiveAttr && valueEnd > valueStart)
                    out.append(kMask);
                else
                    out.append(doc.substr(valueStart, valueEnd - valueStart));
                out.push_back(quote);
                j = valueEnd + 1;
            } else {
                valueStart = j;
                // A slash does not end an unquoted value, so a path written without quotes stays
                // in one piece.
                while (j < n && !isSpace(doc[j]) && doc[j] != '>')
                    ++j;
                valueEnd = j;
                if (sensitiveAttr && valueEnd > valueStart)
                    out.append(kMask);
                else
                    out.append(doc.substr(valueStart, valueEnd - valueStart));
            }
        }
        // Only the unclosed quote sets i to the end in here; otherwise i still points at the "<"
        // of this tag.
        if (i == n)
            break;
        i = j;
        // Only a completed start tag opens an element. A self-closing one has no content or end
        // tag, so pushing it would leave the stack one entry too deep.
        if (closed && !selfClosing) {
            open.push_back(sensitive);
            if (sensitive)
                ++sensitiveOpen;
        }
    }
    return out;
}
