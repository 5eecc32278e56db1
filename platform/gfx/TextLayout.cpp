/*
 * Turns UTF-8 text into measured lines, all within the constructor. The text is decoded, its
 * prefixes are stripped, and the advance of each remaining character is looked up once. The text
 * is then kept as one line or split at line breaks, with optional word wrap, and a last pass
 * shortens lines that are too wide. Underline marks and advances are indexed like the stripped
 * text, so a line's share of each is found with the same range.
 */
#include "platform/gfx/TextLayout.h"

#include "platform/gfx/TextFlags.h"
#include "platform/gfx/Utf8.h"

#include <algorithm>

namespace plat {

namespace {

struct Run {
    std::u32string text;
    std::vector<char> marks; // parallel to text: underlined by a prefix
};

// The character after a '&' is kept and marked while the '&' itself is dropped, so "a&bc" gives
// "abc" with only index 1 marked. A '&' at the very end has nothing to mark and is dropped too.
Run stripPrefixes(std::u32string text, bool prefixes)
{
    Run run;
    if (!prefixes) {
        run.marks.assign(text.size(), 0);
        run.text = std::move(text);
        return run;
    }
    run.text.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != U'&') {
            run.text.push_back(text[i]);
            run.marks.push_back(0);
        } else if (i + 1 < text.size()) {
            ++i;
            run.text.push_back(text[i]);
            run.marks.push_back(text[i] == U'&' ? 0 : 1); // "&&" is a plain '&'
        }
    }
    return run;
}

bool isBlank(char32_t c)
{
    return c == U' ';
}

} // namespace

TextLayout::TextLayout(std::string_view utf8, const TextFont& font, int maxWidth, unsigned flags)
{
    const Run run = stripPrefixes(decodeUtf8(utf8), !(flags & TextFlag::NoPrefix));
    const std::u32string& s = run.text;
    std::vector<int> adv(s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
        adv[i] = font.advance(s[i]);
    auto span = [&](std::size_t a, std::size_t b) {
        int w = 0;
        for (std::size_t i = a; i < b; ++i)
            w += adv[i];
        return w;
    };
    auto emit = [&](std::size_t a, std::size_t b) {
        Line line;
        line.text = s.substr(a, b - a);
        for (std::size_t i = a; i < b; ++i) {
            if (run.marks[i])
                line.underlined.push_back(i - a);
        }
        line.width = span(a, b);
        m_lines.push_back(std::move(line));
    };
    auto wrap = [&](std::size_t begin, std::size_t end) {
        std::size_t pos = begin;
        // The body runs once even for an empty range, so a blank line in the text still yields an
        // empty Line.
        do {
            const std::size_t lineStart = pos;
            std::size_t lineEnd = pos;
            int width = 0;
            std::size_t i = pos;
            while (i < end) {
                std::size_t j = i;
                while (j < end && isBlank(s[j]))
                    ++j;
                std::size_t k = j;
                while (k < end && !isBlank(s[k]))
                    ++k;
                // The width includes the blanks before the word. With advances of 10 and a
                // maxWidth of 50, "aaa bbb" takes "aaa" at 30; " bbb" would add 40, so the line
                // ends there and the next one starts at "bbb".
                const int w = span(i, k);
                // The first word of a line stays whole even when it is wider than the line.
                if (lineEnd != lineStart && width + w > maxWidth)
                    break;
                lineEnd = k;
                width += w;
                i = k;
            }
            emit(lineStart, lineEnd);
            pos = lineEnd;
            while (pos < end && isBlank(s[pos])) // blanks at a break belong to neither line
                ++pos;
        } while (pos < end);
    };

    const bool single = flags & TextFlag::SingleLine;
    const bool wordBreak = (flags & TextFlag::WordBreak) && !single;
    if (single) {
        emit(0, s.size());
    } else {
        std::size_t start = 0;
        std::size_t i = 0;
        while (i < s.size()) {
            if (s[i] != U'\r' && s[i] != U'\n') {
                ++i;
                continue;
            }
            wordBreak ? wrap(start, i) : emit(start, i);
            // CRLF is skipped as a pair; taken singly it would count as two breaks.
            i += (s[i] == U'\r' && i + 1 < s.size() && s[i + 1] == U'\n') ? 2 : 1;
            start = i;
        }
        if (start < s.size())
            wordBreak ? wrap(start, s.size()) : emit(start, s.size());
    }

    if (flags & TextFlag::EndEllipsis) {
        const std::u32string dots = U"...";
        const int dotsWidth = font.width(std::u32string_view(dots));
        for (Line& line : m_lines) {
            if (line.width <= maxWidth)
                continue;
            std::size_t n = 0;
            int w = 0;
            // Room for the dots is reserved before each character is taken. If no character fits
            // beside them, n stays 0 and the line becomes just the dots.
            while (n < line.text.size() && w + font.advance(line.text[n]) + dotsWidth <= maxWidth)
                w += font.advance(line.text[n++]);
            line.text = line.text.substr(0, n) + dots;
            std::erase_if(line.underlined, [n](std::size_t i) { return i >= n; });
            line.width = w + dotsWidth;
        }
    }
}

int TextLayout::widest() const
{
    int w = 0;
    for (const Line& line : m_lines)
        w = std::max(w, line.width);
    return w;
}

} // namespace plat
