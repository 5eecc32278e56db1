/*
 * Walks XML text in place, with m_p as the position reached and m_end at the NUL behind the text.
 * A document is read by openRoot, then by the schema, then by atEnd, which accepts only blanks,
 * comments and processing instructions after the root. Functions scan with a local pointer and
 * move m_p once a construct is complete. Loops that test *p without a bound rely on the final NUL,
 * which belongs to no space or name class.
 */
#include "bindings/KivoTalk/detail/DocumentReader.h"

namespace KivoTalk::detail {

namespace {

// Sets bits with |=, since a byte can be in several classes: a tab is both a space and special in
// a value. Digits, '-' and '.' get nameChar alone, so a name can hold them but not begin with one.
constexpr std::array<std::uint8_t, 256> makeClasses(std::uint8_t space, std::uint8_t nameStart, std::uint8_t nameChar,
                                                    std::uint8_t valueSpecial)
{
    std::array<std::uint8_t, 256> table {};
    for (int c : { ' ', '\t', '\n', '\r' })
        table[static_cast<std::size_t>(c)] |= space;
    for (int c : { '\0', '&', '\t', '\n', '\r' })
        table[static_cast<std::size_t>(c)] |= valueSpecial;
    // Names as XML's, with every byte of a multi-byte UTF-8 sequence taken
    // as a name character.
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
        if (letter)
            table[static_cast<std::size_t>(c)] |= nameStart | nameChar;
        if ((c >= '0' && c <= '9') || c == '-' || c == '.')
            table[static_cast<std::size_t>(c)] |= nameChar;
    }
    return table;
}

// The first occurrence of the NUL-terminated marker at or after p, or null.
const char* find(const char* p, const char* end, std::string_view marker)
{
    // Here p must not be past end, or the length would wrap. Callers step over the marker
    // themselves.
    const std::size_t at = std::string_view(p, static_cast<std::size_t>(end - p)).find(marker);
    return at == std::string_view::npos ? nullptr : p + at;
}

// Appends the UTF-8 form of the code point.
char* putUtf8(char* out, std::uint32_t c)
{
    // Writes one to four bytes without a bound, so the caller must have the room. U+20AC takes the
    // third branch and becomes E2 82 AC.
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | c >> 6);
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | c >> 12);
        *out++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | c >> 18);
        *out++ = static_cast<char>(0x80 | (c >> 12 & 0x3F));
        *out++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

int digitValue(char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The reference at the start of text (just past its '&') written to out.
// Returns the length of the reference read; 0 when text does not start with
// one (the '&' then stands for itself); -1 for a character reference to a
// character a value cannot hold: NUL, a surrogate, beyond U+10FFFF.
long putReference(std::string_view text, char*& out)
{
    const auto is = [&text](std::string_view entity) {
        return text.size() >= entity.size() && sameName(text.substr(0, entity.size()), entity);
    };
    // Moves the caller's output pointer, as out is a reference, and hands back how much input was
    // used.
    const auto put = [&out](char c, std::size_t length) {
        *out++ = c;
        return static_cast<long>(length);
    };
    if (text.empty())
        return 0;
    switch (text[0]) {
    case 'l':
        return is("lt;") ? put('<', 3) : 0;
    case 'g':
        return is("gt;") ? put('>', 3) : 0;
    case 'a':
        return is("amp;") ? put('&', 4) : is("apos;") ? put('\'', 5) : 0;
    case 'q':
        return is("quot;") ? put('"', 5) : 0;
    case '#':
        break;
    default:
        return 0;
    }
    // For "#x41;" the digits start at index 2, code becomes 4 * 16 + 1 = 65, and the ';' at index
    // 4 makes the result 5.
    const bool hex = text.size() > 1 && text[1] == 'x';
    std::size_t i = hex ? 2 : 1;
    const std::size_t first = i;
    std::uint32_t code = 0;
    bool tooLarge = false;
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text[i], hex);
        if (digit < 0)
            break;
        code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
        // Holding code just over the limit keeps the 32-bit product from wrapping round to a valid
        // character, however many digits follow.
        if (code > 0x10FFFF) {
            tooLarge = true;
            code = 0x110000; // stays over the bound, whatever digits follow
        }
    }
    // Tested before the range, so digits without a closing ';' are no reference at all, whatever
    // their value. The size test must come before text[i].
    if (i == first || i == text.size() || text[i] != ';')
        return 0;
    if (tooLarge || code == 0 || (code >= 0xD800 && code <= 0xDFFF))
        return -1;
    out = putUtf8(out, code);
    return static_cast<long>(i + 1);
}

} // namespace

const std::array<std::uint8_t, 256> DocumentReader::classes = makeClasses(space, nameStart, nameChar, valueSpecial);

// Keeps pointers into the text without copying it, so the text must outlive the reader, and the
// byte at text + size must be a readable NUL.
DocumentReader::DocumentReader(const char* text, std::size_t size)
    : m_p(text)
    , m_end(text + size)
{
}

bool DocumentReader::openRoot(std::string_view tag)
{
    // A UTF-8 byte order mark is passed over, but only at the very start.
    if (m_end - m_p >= 3 && std::memcmp(m_p, "\xEF\xBB\xBF", 3) == 0)
        m_p += 3;
    for (;;) {
        const char* p = m_p;
        while (isSpace(*p))
            ++p;
        if (*p != '<')
            return fail();
        // Reading p[1] is within bounds because *p is '<', so the next byte is at worst the final
        // NUL.
        if (isNameStart(p[1])) {
            const char* start = p + 1;
            p += 2;
            while (isName(*p))
                ++p;
            const std::string_view name(start, static_cast<std::size_t>(p - start));
            // The name must match the whole tag. An element of another name ends the reading; it
            // is not skipped in search of the root.
            if (name != tag || !open(name))
                return fail();
            m_p = p;
            return true;
        }
        // An XML declaration, comment or document type moves m_p on, and the loop then looks again
        // from there.
        if (!skipMarkup(p, Place::BeforeRoot))
            return false;
    }
}

bool DocumentReader::atEnd()
{
    // A depth above zero means that an element is still open.
    if (m_failed || m_depth != 0)
        return false;
    for (;;) {
        const char* p = m_p;
        while (isSpace(*p))
            ++p;
        if (p == m_end)
            return true;
        if (*p != '<' || !skipMarkup(p, Place::AfterRoot))
            return fail();
    }
}

// Expects p at the name in an end tag and at least one open element, the innermost of which must
// have that name. The result is false even on success, so it does not tell a closed element from a
// failure.
bool DocumentReader::closeElement(const char* p)
{
    const std::string_view name = m_open[static_cast<std::size_t>(m_depth - 1)];
    if (static_cast<std::size_t>(m_end - p) < name.size() || !sameName(std::string_view(p, name.size()), name))
        return fail();
    p += name.size();
    // Without this test "</items>" would close an open "item", since only the first four
    // characters have been compared.
    if (isName(*p))
        return fail();
    while (isSpace(*p))
        ++p;
    if (*p != '>')
        return fail();
    m_p = p + 1;
    --m_depth;
    m_state = State::Content;
    return false;
}

// Expects p at a '<'. A construct that is unknown, unclosed or not allowed at this place leaves
// end null and fails: CDATA counts only inside the root, a document type only before it. strncmp
// stops at the final NUL, so it does not read past a short text.
bool DocumentReader::skipMarkup(const char* p, Place place)
{
    const char* end = nullptr;
    if (p[1] == '?') {
        if (isNameStart(p[2]) && (end = find(p + 3, m_end, "?>")))
            end += 2;
    } else if (std::strncmp(p + 1, "!--", 3) == 0) {
        // The search starts behind "<!--", so "<!-->" is not taken as a complete comment.
        if ((end = find(p + 4, m_end, "-->")))
            end += 3;
    } else if (place == Place::InRoot && std::strncmp(p + 1, "![CDATA[", 8) == 0) {
        if ((end = find(p + 9, m_end, "]]>")))
            end += 3;
    } else if (place == Place::BeforeRoot && std::strncmp(p + 1, "!DOCTYPE", 8) == 0) {
        end = documentTypeEnd(p);
    }
    if (!end)
        return fail();
    m_p = end;
    return true;
}

// Declarations nest ("<!ELEMENT ...>" inside "[...]"); quoted literals,
// comments and processing instructions may hold any '>'. Conditional
// sections are refused. The depth is a counter, so nesting costs no stack.
const char* DocumentReader::documentTypeEnd(const char* p) const
{
    std::size_t depth = 0;
    // Steps over the "<!" of the document type itself, so that depth counts inner declarations
    // only. In "<!DOCTYPE a [<!ELEMENT b ANY>]>" the first '>' brings depth from 1 to 0 and the
    // second one ends the search.
    p += 2;
    for (;;) {
        const char c = *p;
        if (c == '\0')
            return nullptr;
        if (c == '>') {
            if (depth == 0)
                return p + 1;
            --depth;
            ++p;
        } else if (c == '"' || c == '\'') {
            // Jumps to the matching quote of the same sort, so a '>' or the other quote inside a
            // literal has no effect.
            const char* close = static_cast<const char*>(std::memchr(p + 1, c, static_cast<std::size_t>(m_end - p - 1)));
            if (!close)
                return nullptr;
            p = close + 1;
        } else if (c == '<') {
            const char* close = nullptr;
            if (p[1] == '?') {
                if ((close = find(p + 2, m_end, "?>")))
                    close += 2;
            } else if (std::strncmp(p + 1, "!--", 3) == 0) {
                if ((close = find(p + 4, m_end, "-->")))
                    close += 3;
            } else if (p[1] == '!' && p[2] != '[' && p[2] != '-') {
                ++depth;
                close = p + 2;
            }
            if (!close)
                return nullptr;
            p = close;
        } else {
            ++p;
        }
    }
}

// Turns a raw value into its text: references are replaced, and tabs and line ends become spaces.
// The result views m_decoded, so it holds only until the next call, and raw must not itself lie in
// that buffer.
bool DocumentReader::decodeSpecial(std::string_view raw, std::string_view& text)
{
    // Never longer than the raw text: a reference is longer than its UTF-8.
    if (m_decoded.size() < raw.size())
        m_decoded.resize(raw.size());
    char* const begin = m_decoded.data();
    char* out = begin;
    const char* p = raw.data();
    const char* const end = p + raw.size();
    while (p != end) {
        // The run up to the next character to convert goes across as it is.
        const char* run = p;
        while (p != end && !(charClass(*p) & valueSpecial))
            ++p;
        std::memcpy(out, run, static_cast<std::size_t>(p - run));
        out += p - run;
        if (p == end)
            break;
        const char c = *p++;
        switch (c) {
        case '&': {
            // The output is not scanned again, so "&amp;lt;" gives the text "&lt;". A line end
            // written as "&#10;" likewise stays a line end, unlike a raw one.
            const long length = putReference(std::string_view(p, static_cast<std::size_t>(end - p)), out);
            if (length < 0)
                return fail();
            if (length == 0)
                *out++ = '&';
            p += length;
            break;
        }
        case '\r':
            *out++ = ' ';
            // A carriage return and the line feed after it make one space, not two.
            if (p != end && *p == '\n')
                ++p;
            break;
        case '\t':
        case '\n':
            *out++ = ' ';
            break;
        // Reached by NUL, the one special character without a case of its own.
        default:
            *out++ = c;
        }
    }
    text = std::string_view(begin, static_cast<std::size_t>(out - begin));
    return true;
}

} // namespace KivoTalk::detail
