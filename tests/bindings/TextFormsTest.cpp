// The forms an XML text may take around the same document: how values are
// decoded, what may surround the root and fill an element, what is refused.
#include "tests/bindings/Fixtures.h"

#include <gtest/gtest.h>

#include <optional>

using namespace KivoTalk;
using namespace std::string_literals;

namespace {

// Gives null when the text is refused. The view has to stay valid during the call only: the tests
// pass temporaries and use the answer after these are gone.
std::unique_ptr<KivotalkResponseType> readAnswer(std::string_view text)
{
    return Unmarshaller(text).unmarshallKivotalkResponse();
}

// An answer whose echo value stands in the text as written, between quotes.
std::string echoing(std::string_view written, char quote = '"')
{
    // Nothing is escaped, so the value reaches the reader exactly as the case spells it. It must
    // not contain the quote character in use, which would end the value early; a text with double
    // quotes is passed with a single quote as delimiter.
    return "<kivotalkResponse echoValue=" + std::string(1, quote) + std::string(written) + std::string(1, quote) + "/>";
}

// An answer of one exception element, the text inside it as written.
std::string withException(std::string_view inside)
{
    // The code stands in the start tag, ahead of the inserted text. Whatever the element is filled
    // with, an answer that reads must therefore still report 7.
    return fixtures::responseDocument("<simpleResponse><exception code=\"7\">" + std::string(inside)
                                      + "</exception></simpleResponse>");
}

// Looks at the first response only. A missing response or exception gives nullopt, which compares
// unequal to a number, so a test fails with a message instead of dereferencing null.
std::optional<int> exceptionCode(const KivotalkResponseType& answer)
{
    const SimpleResponseType* element = Object::arrayGetDataObject(answer.responses, 0);
    if (!element || !element->exception)
        return std::nullopt;
    return element->exception->code;
}

} // namespace

// Covers three outcomes: a whole reference is decoded, an incomplete or unknown one stays as
// written, and one to a character that cannot exist refuses the document. Literal tabs and line
// ends become blanks, with CR LF counting as one: "\r\n\r\n\n\r" is two pairs and two single
// characters, hence four blanks.
TEST(TextForms, AttributeValuesDecodeReferencesAndBlanks)
{
    // The numeric rows sit on limits. 1114111 is 0x10FFFF, the last code point, and is accepted as
    // four UTF-8 bytes; 0x110000 is one past it and refused. 4294967361 is 2^32 + 65, which
    // arithmetic wrapping at 32 bits would turn into 65, the letter A.
    const struct {
        std::string written;
        std::optional<std::string> text; // nullopt: the document reads as null
    } cases[] = {
        { "a&lt;b&gt;c&amp;d&apos;e&quot;f", "a<b>c&d'e\"f" },
        { "&#65;&#x41;&#x4a;&#x4A;&#0000066;", "AAJJB" },
        { "&#xE9;|&#x20AC;|&#x1F3AC;|&#1114111;", "\xC3\xA9|\xE2\x82\xAC|\xF0\x9F\x8E\xAC|\xF4\x8F\xBF\xBF" },
        { "a\tb\nc\rd\r\ne", "a b c d e" },
        { "\r\n\r\n\n\r", "    " },
        { "&#13;&#10;&#9;", "\r\n\t" }, // written as references, they stay
        { "1<2", "1<2" },
        { "", "" },
        // Whatever is not a whole reference stands for itself: nothing is
        // expanded that a document type could have declared.
        { "&foo;", "&foo;" },
        { "&amp", "&amp" },
        { "&LT;", "&LT;" },
        { "a & b", "a & b" },
        { "&", "&" },
        { "&#;&#x;", "&#;&#x;" },
        { "&#65", "&#65" },
        { "&#X41;", "&#X41;" },
        { "&#6a;", "&#6a;" },
        { "&am&amp;&#x41\t", "&am&&#x41 " },
        // References to characters no text can hold.
        { "&#0;", std::nullopt },
        { "&#x0000;", std::nullopt },
        { "&#xD800;", std::nullopt },
        { "&#x110000;", std::nullopt },
        { "&#4294967361;", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        auto answer = readAnswer(echoing(c.written));
        // Null is expected exactly where the case has no text, so this one check covers both
        // wrongly refused and wrongly accepted documents.
        EXPECT_EQ(answer != nullptr, c.text.has_value());
        if (answer) {
            EXPECT_EQ(answer->echoValue, c.text);
        }
    }
    // Inside single quotes a double quote is an ordinary character and needs no reference.
    auto single = readAnswer(echoing("say \"hi\"", '\''));
    ASSERT_TRUE(single);
    EXPECT_EQ(single->echoValue, "say \"hi\"");
}

// Two tables: the first varies what stands around the root and how its tags are spelled, the
// second what stands inside a known element. Rows that read must also deliver their value, so
// skipped material may not disturb the data.
TEST(TextForms, WhatMaySurroundTheRootAndFillAnElement)
{
    // In the row with declarations, a '>' inside a comment and another inside a processing
    // instruction must not be taken for the end of the document type.
    const struct {
        const char* name;
        std::string text;
        bool reads;
    } cases[] = {
        { "byte-order mark, declaration, comment, PI", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- a -- b -->\n<?pi x?>" + echoing("e"), true },
        { "comments, PIs and blanks after", echoing("e") + "\n<!-- end --><?pi?> \r\n", true },
        { "blanks inside tags", "<kivotalkResponse \t echoValue \n=\r 'e'  ></kivotalkResponse \n>", true },
        { "byte-order mark after a blank", " \xEF\xBB\xBF" + echoing("e"), false },
        { "two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF" + echoing("e"), false },
        { "document type", "<!DOCTYPE kivotalkResponse>" + echoing("e"), true },
        { "document type with declarations",
          "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e \"x\"><!-- > --><?pi >?><!ELEMENT r (#PCDATA)>]>"
              + echoing("e"),
          true },
        { "document type unended", "<!DOCTYPE r [<!ENTITY e \"x\">" + echoing("e"), false },
        { "document type after the root", echoing("e") + "<!DOCTYPE r>", false },
        { "CDATA before", "<![CDATA[x]]>" + echoing("e"), false },
        { "text before", "x" + echoing("e"), false },
        { "element after", echoing("e") + "<x/>", false },
        { "CDATA after", echoing("e") + "<![CDATA[]]>", false },
        { "unended comment", "<!-- x" + echoing("e"), false },
        { "unended PI", echoing("e") + "<?pi", false },
        { "PI without a target", "<? x?>" + echoing("e"), false },
        { "attributes not apart", "<kivotalkResponse echoValue=\"e\"future=\"f\"/>", false },
        { "unquoted value", "<kivotalkResponse echoValue=e/>", false },
        { "no equals sign", "<kivotalkResponse echoValue \"e\"/>", false },
        { "blank in an empty tag's end", "<kivotalkResponse/ >", false },
        { "blank before an end tag's name", "<kivotalkResponse></ kivotalkResponse>", false },
        { "end tag longer", "<kivotalkResponse></kivotalkResponsex>", false },
        { "end tag shorter", "<kivotalkResponse></kivotalkRespons>", false },
        { "unclosed value", "<kivotalkResponse echoValue=\"e/>", false },
        { "blank after '<'", "< kivotalkResponse/>", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto answer = readAnswer(c.text);
        EXPECT_EQ(answer != nullptr, c.reads);
        if (answer) {
            // Each row that reads carries the echo value "e", so this holds for all of them
            // without a column of its own.
            EXPECT_EQ(answer->echoValue, "e");
        }
    }

    // Unknown content is skipped but must still be well formed: a bad code inside an unknown
    // subtree does no harm, while an open tag or an unquoted attribute there refuses the whole
    // document.
    const struct {
        const char* name;
        std::string inside;
        bool reads;
    } contents[] = {
        { "text, CDATA, comments and PIs", "text &bogus; <![CDATA[<exception code='x'/>]]><!-- <x> --><?pi <x>?>more", true },
        { "an unknown subtree with malformed values", "<x code=\"nope\"><exception code=\"x\"/><y><z/></y></x>", true },
        { "a document type", "<!DOCTYPE x>", false },
        { "an unended CDATA section", "<![CDATA[x", false },
        { "an unknown subtree left open", "<x><y></x>", false },
        { "an unknown subtree with a mismatched end", "<x></y>", false },
        { "an unknown element with a malformed tag", "<x a=1/>", false },
        { "'<' before a blank", "< x/>", false },
        { "'<!' alone", "<!x>", false },
    };
    for (const auto& c : contents) {
        SCOPED_TRACE(c.name);
        auto answer = readAnswer(withException(c.inside));
        EXPECT_EQ(answer != nullptr, c.reads);
        if (answer) {
            // Two rows hide another exception, with code x, in a CDATA section or an unknown
            // element. Reading either as data would lose the 7.
            EXPECT_EQ(exceptionCode(*answer), 7);
        }
    }
}

// Repeats are settled by position: the first occurrence is taken entire, later ones are skipped,
// not merged and not validated.
TEST(TextForms, TheFirstOfARepeatedMemberCountsWholeAndTheRestGoUnread)
{
    // A repeated list: only the first one's items, and the second's malformed
    // item is not looked at.
    auto answer = readAnswer(R"(<kivotalkResponse><responses><simpleResponse><exception code="1"/></simpleResponse>)"
                             R"(</responses><responses><simpleResponse><exception code="x"/></simpleResponse>)"
                             R"(<simpleResponse/></responses></kivotalkResponse>)");
    ASSERT_TRUE(answer);
    // The two lists hold three items together; a length of 1 shows that the second list was not
    // appended.
    ASSERT_EQ(Object::arrayGetLength(answer->responses), 1);
    EXPECT_EQ(exceptionCode(*answer), 1);

    // Items of other names in a list, and in a text list; the first value of
    // an item counts, an item without one reads as "".
    auto options = Unmarshaller(R"(<offerOptions><keywords><item value="a" value="b"/><other value="x"/><item/>)"
                                R"(<item value="c"><item value="d"/></item></keywords>)"
                                R"(<choices><offerChoice/><unknown/><offerChoice/></choices></offerOptions>)")
                       .unmarshall<OfferOptionsType>();
    ASSERT_TRUE(options);
    ASSERT_TRUE(options->keywords);
    // Of value="a" value="b" the first is kept, the element named other is passed over, the bare
    // item gives "", and the item nested in the last one is not added, which leaves three strings.
    EXPECT_EQ(*options->keywords, (std::vector<std::string> { "a", "", "c" }));
    // The unknown element between the two choices is not counted.
    EXPECT_EQ(Object::arrayGetLength(options->choices), 2);
}

TEST(TextForms, EveryTruncationOfAnUnusualTextGivesNull)
{
    // The text must end with the root's end tag. With a comment or blank after it, a shorter
    // prefix would already be a complete document and the loop below would fail.
    const std::string text = "\xEF\xBB\xBF<?xml version='1.0'?><!-- c --><kivotalkResponse echoValue='a&amp;&#x41;\r\nb'>"
                             "x<![CDATA[y]]><?pi?><responses><simpleResponse><exception code='1'><u><v/></u>"
                             "</exception></simpleResponse></responses></kivotalkResponse >";
    // The full text has to read first; otherwise the nulls below could come from some other error
    // in it and prove nothing about truncation.
    auto whole = readAnswer(text);
    ASSERT_TRUE(whole);
    // The two references give & and A, and the CR LF before the b becomes one blank.
    EXPECT_EQ(whole->echoValue, "a&A b");
    EXPECT_EQ(exceptionCode(*whole), 1);
    // Starts at the empty text and stops one byte short of the whole, where just the final '>' is
    // missing. Cutting by bytes also splits the three-byte mark at the start, at lengths 1 and 2.
    for (std::size_t length = 0; length < text.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(readAnswer(std::string_view(text).substr(0, length)));
    }
}
