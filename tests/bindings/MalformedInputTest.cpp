/*
 * Checks that reading malformed or oversized text, or text with an unparsable value, gives null
 * instead of a partly filled object. Helpers build the text by hand or by marshalling an object
 * tree, and readAnswer turns it into an answer or null. Depth, list length and element count are
 * tried at the cap and just past it, so a comparison off by one shows up. The writer is held to
 * the same depth limit as the reader.
 */
#include "tests/bindings/Fixtures.h"

#include <gtest/gtest.h>

using namespace KivoTalk;
using namespace std::string_literals;
using fixtures::add;

namespace {

std::unique_ptr<KivotalkResponseType> readAnswer(std::string_view text)
{
    // The reader is a temporary, so the answer it returns has to stand without it.
    return Unmarshaller(text).unmarshallKivotalkResponse();
}

std::string answerWith(std::string_view simpleResponseBody)
{
    return fixtures::responseDocument("<simpleResponse>" + std::string(simpleResponseBody) + "</simpleResponse>");
}

// A lineup whose folders nest `levels` deep; its document depth is 4 + 2 * levels.
KivotalkResponseType nestedFolders(int levels)
{
    KivotalkResponseType answer;
    LineupFolderType* folder = &add<SimpleResponseType>(answer.responses).lineup.emplace();
    // Root, responses, simpleResponse and lineup are the four fixed levels. Each pass adds an
    // entries element and a folder inside it, so 3 levels give depth 10.
    for (int i = 0; i < levels; ++i) {
        folder = &add<LineupFolderType>(folder->entries);
        folder->id = i;
    }
    return answer;
}

std::string nestedElements(int depth)
{
    std::string text = "<kivotalkResponse>";
    // Starts at 1 because the root is the first level: depth 3 gives two nested x elements.
    for (int i = 1; i < depth; ++i)
        text += "<x>";
    for (int i = 1; i < depth; ++i)
        text += "</x>";
    return text + "</kivotalkResponse>";
}

} // namespace

TEST(MalformedInput, GivesNull)
{
    // Rows run from text that is no document, through broken markup, to well-formed answers with
    // one bad attribute value. That one value voids the whole answer, not just its own field.
    const struct {
        const char* name;
        // A std::string, so that the rows with the s suffix keep the bytes after their NUL; a
        // plain literal would end there.
        std::string text;
    } cases[] = {
        { "empty", "" },
        { "blank", "   \n" },
        { "not XML", "HTTP/1.1 500 Internal Server Error" },
        { "HTML error page", "<html><body>Bad gateway</body></html>" },
        { "request root", std::string(fixtures::declaration) + "<kivotalkRequest/>" },
        { "element root", "<simpleResponse/>" },
        { "two roots", "<kivotalkResponse/><kivotalkResponse/>" },
        { "text after root", "<kivotalkResponse/>trailing" },
        { "text before root", "junk<kivotalkResponse/>" },
        { "unclosed root", "<kivotalkResponse>" },
        { "mismatched end", "<kivotalkResponse></kivotalkRequest>" },
        { "unquoted attribute", "<kivotalkResponse echoValue=e/>" },
        { "NUL inside", "<kivotalkResponse/>\0<x"s },
        { "NUL hides the end", "<kivotalkResponse echoValue=\"a\0\"/>"s },
        { "int not a number", answerWith(R"(<exception code="abc"/>)") },
        { "int with fraction", answerWith(R"(<exception code="1.5"/>)") },
        { "int with blank", answerWith(R"(<exception code=" 1"/>)") },
        { "int empty", answerWith(R"(<exception code=""/>)") },
        { "int overflow", answerWith(R"(<exception code="99999999999"/>)") },
        { "bool not a word", answerWith(R"(<upgrade mandatory="yes"/>)") },
        { "bool empty", answerWith(R"(<upgrade mandatory=""/>)") },
        { "base64 bad character", answerWith(R"(<icon><icons><icon content="iVBO*wD/"/></icons></icon>)") },
        { "base64 bad length", answerWith(R"(<icon><icons><icon content="iVBOR"/></icons></icon>)") },
        { "base64 padding inside", answerWith(R"(<icon><icons><icon content="iV==iVBO"/></icons></icon>)") },
        { "over-deep", nestedElements(maxDocumentDepth + 1) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(readAnswer(c.text));
    }
}

TEST(MalformedInput, EveryTruncationOfAnAnswerGivesNull)
{
    KivotalkResponseType answer = nestedFolders(3);
    auto& element = add<SimpleResponseType>(answer.responses);
    // The ampersand is escaped in the text, so some of the cuts below fall inside an entity
    // reference.
    element.exception.emplace().message = "x & y";
    answer.echoValue = "e";
    std::string text = fixtures::marshalled(answer);
    // If the full text did not read, the loop below would pass without proving anything.
    ASSERT_TRUE(readAnswer(text));
    // Runs from the empty text to the text short of its last character. That last cut is only
    // broken if the marshaller ends at the root's closing bracket; a trailing newline would leave
    // a complete document there.
    for (std::size_t length = 0; length < text.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(readAnswer(std::string_view(text).substr(0, length)));
    }
}

TEST(MalformedInput, DepthLimitHoldsInBothDirections)
{
    EXPECT_TRUE(readAnswer(nestedElements(maxDocumentDepth)));

    // Solves 4 + 2 * levels for the limit. The division rounds down, so an odd limit leaves this
    // document one level below it.
    KivotalkResponseType deepest = nestedFolders((maxDocumentDepth - 4) / 2);
    std::string text = fixtures::marshalled(deepest);
    ASSERT_FALSE(text.empty());
    auto back = readAnswer(text);
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == deepest);

    // One more folder adds two levels, which passes the limit whether it is even or odd.
    KivotalkResponseType tooDeep = nestedFolders((maxDocumentDepth - 4) / 2 + 1);
    ByteArray out;
    ByteArrayWriter writer(out);
    EXPECT_FALSE(Marshaller(writer).marshallKivotalkResponse(tooDeep));
    // A refusal has to come before the first byte reaches the output.
    EXPECT_EQ(out.getLength(), 0u);
}

TEST(MalformedInput, HostileButWellFormedInputDoesNoHarm)
{
    // Deeply nested unknown elements and a huge flat document.
    EXPECT_FALSE(readAnswer(nestedElements(100000)));
    // Blanks alone fill the size limit and the root's tags push the text past it, so neither depth
    // nor element count can be the cause of the null.
    std::string flat = "<kivotalkResponse>" + std::string(maxDocumentSize, ' ') + "</kivotalkResponse>";
    EXPECT_FALSE(readAnswer(flat));
    // The same text again, handed over as an rvalue string instead of a view.
    EXPECT_FALSE(Unmarshaller(std::move(flat)).unmarshallKivotalkResponse());

    // No DTD processing: a declared entity, internal or external, is never expanded.
    std::string dtd = std::string(fixtures::declaration)
        + R"(<!DOCTYPE kivotalkResponse [<!ENTITY xxe SYSTEM "file:///etc/passwd"><!ENTITY big "AAAAAAAAAA">]>)"
          R"(<kivotalkResponse echoValue="&xxe;&big;"/>)";
    auto answer = readAnswer(dtd);
    // Refusing the document is accepted as well; an answer with expanded text is not.
    if (answer) {
        EXPECT_EQ(answer->echoValue, "&xxe;&big;");
    }
}

TEST(MalformedInput, NullTextGivesNull)
{
    // The length given with a null pointer must not lead to a read of those 10 bytes.
    EXPECT_FALSE(Unmarshaller(nullptr, 10).unmarshallKivotalkResponse());
    EXPECT_FALSE(Unmarshaller(nullptr, 0).unmarshallKivotalkRequest());
}

TEST(MalformedInput, ListLengthAndElementCountAreBounded)
{
    // A lineup of `folders` folders holding `channels` empty channels each.
    auto lineup = [](int folders, int channels) {
        KivotalkResponseType answer;
        LineupFolderType& top = add<SimpleResponseType>(answer.responses).lineup.emplace();
        for (int f = 0; f < folders; ++f) {
            LineupFolderType& folder = add<LineupFolderType>(top.entries);
            for (int c = 0; c < channels; ++c)
                add<LineupChannelType>(folder.entries);
        }
        return fixtures::marshalled(answer);
    };
    // Elements the root holds: kivotalkResponse, responses, simpleResponse, lineup, entries.
    auto flat = [](int elements) {
        std::string text = "<kivotalkResponse>";
        for (int i = 1; i < elements; ++i)
            text += "<x/>";
        return text + "</kivotalkResponse>";
    };
    // In the third row, 6 * (maxDocumentElements / 6) is at most 5 below the cap. The 5 outer
    // elements plus a folder and an entries element for each of the 6 folders add 17, so the total
    // is over. The row tests the element count only while a sixth of that cap stays within
    // maxListLength.
    const struct {
        const char* name;
        std::string text;
        bool reads;
    } cases[] = {
        { "a list at the cap", lineup(1, maxListLength), true },
        { "a list over the cap", lineup(1, maxListLength + 1), false },
        { "many lists under the cap, elements over", lineup(6, maxDocumentElements / 6), false },
        { "elements at the cap", flat(maxDocumentElements), true },
        { "elements over the cap", flat(maxDocumentElements + 1), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A refusal by the marshaller gives "" and an oversized text is rejected for its size.
        // Both would read as null, so they are ruled out before the result is compared.
        ASSERT_FALSE(c.text.empty());
        ASSERT_LE(c.text.size(), maxDocumentSize);
        EXPECT_EQ(readAnswer(c.text) != nullptr, c.reads);
    }

    OfferOptionsType options;
    // Lists of texts have the same cap as lists of objects. Dropping one entry below brings this
    // one exactly to it.
    options.keywords.emplace(maxListLength + 1, "k");
    EXPECT_FALSE(Unmarshaller(fixtures::marshalled(options)).unmarshall<OfferOptionsType>());
    options.keywords->pop_back();
    auto back = Unmarshaller(fixtures::marshalled(options)).unmarshall<OfferOptionsType>();
    ASSERT_TRUE(back);
    EXPECT_EQ(Object::arrayGetLength(back->keywords), maxListLength);
}

TEST(MalformedInput, IntegersAreWholeDecimalTextsThatFitAndTheFirstOfARepeatedNameCounts)
{
    // The rows with 2^32 + 42 and 2^64 + 42 catch a parser that lets the value wrap, and the long
    // runs of zeros catch one that judges overflow by digit count. "1/" tries the character just
    // before '0' in ASCII, and the character references show that the number is parsed after
    // decoding.
    const struct {
        const char* exceptions;
        // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int
        // literal.
        std::optional<int> code; // nullopt: the document reads as null
    } cases[] = {
        { R"(<exception code="2147483647"/>)", 2147483647 },
        { R"(<exception code="-2147483648"/>)", -2147483647 - 1 },
        { R"(<exception code="2147483648"/>)", std::nullopt },
        { R"(<exception code="-2147483649"/>)", std::nullopt },
        { R"(<exception code="00000000000000000000042"/>)", 42 },
        { R"(<exception code="-0000000000002147483648"/>)", -2147483647 - 1 },
        { R"(<exception code="4294967338"/>)", std::nullopt }, // 42 in 32 bits
        { R"(<exception code="10000000000"/>)", std::nullopt },
        { R"(<exception code="18446744073709551658"/>)", std::nullopt }, // 42 in 64 bits
        { R"(<exception code="0"/>)", 0 },
        { R"(<exception code="-x"/>)", std::nullopt },
        { R"(<exception code="1/"/>)", std::nullopt },
        { R"(<exception code="-0"/>)", 0 },
        { R"(<exception code="&#49;&#50;"/>)", 12 },
        { R"(<exception code="+1"/>)", std::nullopt },
        { R"(<exception code="-"/>)", std::nullopt },
        { R"(<exception code="--1"/>)", std::nullopt },
        { R"(<exception code="1 "/>)", std::nullopt },
        { R"(<exception code="0x1"/>)", std::nullopt },
        // A repeated attribute or child: the first is read, the rest are not looked at.
        { R"(<exception code="7" code="x"/>)", 7 },
        { R"(<exception code="x" code="7"/>)", std::nullopt },
        { R"(<exception code="1"/><exception code="x"/>)", 1 },
        { R"(<exception message="m" code="3"/>)", 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exceptions);
        auto answer = readAnswer(answerWith(c.exceptions));
        ASSERT_EQ(answer != nullptr, c.code.has_value());
        if (!answer)
            continue;
        const SimpleResponseType* element = Object::arrayGetDataObject(answer->responses, 0);
        ASSERT_TRUE(element && element->exception);
        // Comparing with the optional also fails if the attribute was dropped instead of read.
        EXPECT_EQ(element->exception->code, c.code);
    }
}
