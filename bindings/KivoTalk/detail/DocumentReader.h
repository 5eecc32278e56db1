#pragma once

#include "bindings/KivoTalk/Limits.h"
#include "bindings/KivoTalk/Object.h"
#include "bindings/KivoTalk/detail/ObjectArena.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace KivoTalk::detail {

// Names are a few characters: comparing in line beats a library call.
inline bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// A name a reader is told to expect next, so that where it is the one there
// it is known without being scanned and looked up: up to 16 bytes are
// compared as two words.
struct NameKey {
    explicit NameKey(std::string_view text)
        : name(text)
        , wide(text.size() <= 16)
    {
        if (!wide)
            return;
        char bytes[16] = {};
        unsigned char ones[16] = {};
        std::memcpy(bytes, text.data(), text.size());
        std::memset(ones, 0xFF, text.size());
        std::memcpy(words, bytes, sizeof words);
        std::memcpy(masks, ones, sizeof masks);
    }

    std::string_view name;
    bool wide;
    std::uint64_t words[2] = {};
    std::uint64_t masks[2] = {};
};

// An attribute's value as it stands in the text, between its quotes.
// plain: it holds no reference and no blank to convert, so it reads as is.
// Kept as a pointer and a length rather than a view: copied as one 16-byte
// block right after being stored as two words, a view stalls the load.
struct RawValue {
    const char* begin = nullptr;
    std::size_t size = 0;
    bool plain = true;
};

// One forward pass over a document's text that hands the field tables each
// element and attribute as it comes, so objects are built while the text is
// scanned and no tree is kept. The well-formedness it asks for is XML's, a
// little more lenient in a few places (a "<" inside an attribute value, "--"
// inside a comment, text anywhere inside the root). A document type
// declaration before the root is passed over, never processed. Attribute
// values decode the predefined entities and character references, keep any
// other '&' as it stands (so an undeclared entity is never expanded), and
// turn tab, line feed, carriage return and CR LF into one blank each; a
// character reference to NUL, a surrogate or beyond U+10FFFF is an error.
// Bounds: depth maxDocumentDepth, maxDocumentElements elements. Not
// thread-safe; one reader reads one document.
//
// Moves: openRoot opens the root; then, for the element last opened,
// nextAttribute gives its attributes, nextChild opens each child in turn and
// answers false once the element has ended, skipElement passes over the rest
// of it whole. A child must be read to its end (or skipped) before the next
// nextChild of its parent.
class DocumentReader {
public:
    // text[size] must be a NUL and the text must hold no other NUL.
    DocumentReader(const char* text, std::size_t size);
    DocumentReader(const DocumentReader&) = delete;
    DocumentReader& operator=(const DocumentReader&) = delete;

    // Passes over what may precede the root (a UTF-8 byte-order mark at the
    // very start, blanks, the XML declaration, processing instructions,
    // comments) and opens the root element. False unless it is named tag.
    bool openRoot(std::string_view tag);
    // After the root has ended: true when only blanks, processing
    // instructions and comments follow it.
    bool atEnd();

    // The next attribute of the element just opened. False at the end of its
    // start tag, or on an error (failed()). When the attribute is named
    // expected, name is expected->name itself (the same characters).
    [[gnu::always_inline]] bool nextAttribute(std::string_view& name, RawValue& value, const NameKey* expected = nullptr)
    {
        if (m_state != State::InTag)
            return false;
        const char* p = m_p;
        const bool spaced = isSpace(*p);
        while (isSpace(*p))
            ++p;
        if (*p == '>') {
            m_p = p + 1;
            m_state = State::Content;
            return false;
        }
        if (*p == '/') {
            if (p[1] != '>')
                return fail();
            m_p = p + 2;
            --m_depth;
            m_state = State::Closed;
            return false;
        }
        if (!spaced || !isNameStart(*p))
            return fail();
        p = readName(p, expected, name);
        while (isSpace(*p))
            ++p;
        if (*p != '=')
            return fail();
        ++p;
        while (isSpace(*p))
            ++p;
        const char quote = *p;
        if (quote != '"' && quote != '\'')
            return fail();
        const char* start = ++p;
        bool plain = true;
        p = scanValue(p, quote, plain);
        if (!p)
            return fail();
        value.begin = start;
        value.size = static_cast<std::size_t>(p - start);
        value.plain = plain;
        m_p = p + 1;
        return true;
    }

    // The text an attribute value stands for. The view lasts until the next
    // decode. False (and failed()) for a malformed reference.
    bool decode(const RawValue& value, std::string_view& text)
    {
        if (value.plain) {
            text = std::string_view(value.begin, value.size);
            return true;
        }
        return decodeSpecial(std::string_view(value.begin, value.size), text);
    }

    // Opens the next child element of the element last opened, passing over
    // the rest of that element's start tag, text, comments, CDATA sections
    // and processing instructions. False once the element has ended (its end
    // tag, or "/>", has been read), or on an error. expected as for
    // nextAttribute.
    [[gnu::always_inline]] bool nextChild(std::string_view& name, const NameKey* expected = nullptr)
    {
        if (m_state == State::InTag) {
            RawValue value;
            while (nextAttribute(name, value)) { }
            if (m_failed)
                return false;
        }
        if (m_state == State::Closed) {
            m_state = State::Content;
            return false;
        }
        for (;;) {
            const char* p = m_p;
            if (*p != '<') {
                p = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(m_end - p)));
                if (!p)
                    return fail();
            }
            const char c = p[1];
            if (isNameStart(c)) {
                p = readName(p + 1, expected, name);
                if (!open(std::string_view(p - name.size(), name.size())))
                    return false;
                m_p = p;
                return true;
            }
            if (c == '/')
                return closeElement(p + 2);
            if (!skipMarkup(p, Place::InRoot))
                return false;
        }
    }

    // Passes over the rest of the element last opened, children included.
    bool skipElement()
    {
        const int depth = m_state == State::Closed ? m_depth + 1 : m_depth;
        std::string_view name;
        for (;;) {
            if (nextChild(name))
                continue;
            if (m_failed)
                return false;
            if (m_depth < depth)
                return true;
        }
    }

    bool failed() const { return m_failed; }

    // Scratch stacks on which lists gather their items, so that each list is
    // then made at its exact size. A list pushes above what is there and
    // takes its own items off before it returns.
    std::vector<std::unique_ptr<Object>>& objectStack() { return m_objects; }
    std::vector<std::string>& textStack() { return m_texts; }

    // Where the objects of the document are made.
    ObjectArena& arena() { return m_arena; }

private:
    enum class State { InTag, Content, Closed };
    enum class Place { BeforeRoot, InRoot, AfterRoot };

    static constexpr std::uint8_t space = 1;
    static constexpr std::uint8_t nameStart = 2;
    static constexpr std::uint8_t nameChar = 4;
    static constexpr std::uint8_t valueSpecial = 8; // NUL, &, tab, LF, CR

    static const std::array<std::uint8_t, 256> classes;
    static std::uint8_t charClass(char c) { return classes[static_cast<unsigned char>(c)]; }
    static bool isSpace(char c) { return charClass(c) & space; }
    static bool isNameStart(char c) { return charClass(c) & nameStart; }
    static bool isName(char c) { return charClass(c) & nameChar; }

    // The closing quote of the value starting at p, or null when the text
    // ends first. plain turns false at a reference or a blank to convert (or
    // another control character, which decode copies as is).
    const char* scanValue(const char* p, char quote, bool& plain) const
    {
#ifdef __SSE2__
        // Whole blocks before the final NUL: none of them holds a NUL.
        const __m128i quotes = _mm_set1_epi8(quote);
        const __m128i ampersands = _mm_set1_epi8('&');
        const __m128i controls = _mm_set1_epi8(0x0D);
        while (m_end - p >= 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const unsigned end = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, quotes)));
            const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(block, controls), block);
            const unsigned special
                = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, ampersands), low)));
            if (end) {
                const unsigned at = static_cast<unsigned>(__builtin_ctz(end));
                if (special & ((1u << at) - 1))
                    plain = false;
                return p + at;
            }
            if (special)
                plain = false;
            p += 16;
        }
#endif
        for (;; ++p) {
            const char c = *p;
            if (c == quote)
                return p;
            if (charClass(c) & valueSpecial) {
                if (c == '\0')
                    return nullptr;
                plain = false;
            }
        }
    }

    // The name starting at p (a name character), and the end of it.
    const char* readName(const char* p, const NameKey* expected, std::string_view& name) const
    {
        if (expected && expected->wide && m_end - p > 16) {
            std::uint64_t words[2];
            std::memcpy(words, p, sizeof words);
            const std::size_t length = expected->name.size();
            if ((words[0] & expected->masks[0]) == expected->words[0]
                && (words[1] & expected->masks[1]) == expected->words[1] && !isName(p[length])) {
                name = expected->name;
                return p + length;
            }
        }
        const char* start = p;
        while (isName(*++p)) { }
        name = std::string_view(start, static_cast<std::size_t>(p - start));
        return p;
    }

    bool fail()
    {
        m_failed = true;
        return false;
    }

    bool open(std::string_view name)
    {
        if (m_depth == maxDocumentDepth || ++m_elements > maxDocumentElements)
            return fail();
        m_open[static_cast<std::size_t>(m_depth++)] = name;
        m_state = State::InTag;
        return true;
    }

    // p is just past "</". Always false: the element has ended, or an error.
    bool closeElement(const char* p);
    // Passes over the comment, processing instruction, CDATA section (inside
    // the root) or document type declaration (before it) at p, a '<'; leaves
    // m_p past it. False (failed) for anything else there.
    bool skipMarkup(const char* p, Place place);
    // The end of the declaration whose "<!" is at p, or null.
    const char* documentTypeEnd(const char* p) const;
    bool decodeSpecial(std::string_view raw, std::string_view& text);

    const char* m_p;
    const char* m_end;
    State m_state = State::Content;
    bool m_failed = false;
    int m_depth = 0; // elements open, the root being 1
    int m_elements = 0;
    std::array<std::string_view, maxDocumentDepth> m_open; // names of the open elements
    std::string m_decoded;
    ObjectArena m_arena;
    std::vector<std::unique_ptr<Object>> m_objects;
    std::vector<std::string> m_texts;
};

} // namespace KivoTalk::detail
