/*
 * Sends objects with edge-case members through the marshaller and back, then compares the result
 * with what was set. The cases cover empty against absent members, texts that need escaping, and
 * raw bytes. Text after an embedded NUL is the one loss the tests expect.
 */
#include "tests/bindings/Fixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

using namespace KivoTalk;
using namespace std::string_literals;
using fixtures::add;

namespace {

template<class T>
void expectKeptAndNotAbsent(const T& withEmptyMember)
{
    std::string text = fixtures::marshalled(withEmptyMember);
    auto back = Unmarshaller(text).template unmarshall<T>();
    // The text is streamed into each failure message, since it shows whether the writer or the
    // reader lost the member.
    ASSERT_TRUE(back) << text;
    EXPECT_TRUE(*back == withEmptyMember) << text;
    // Without this, an equality that treats empty as absent would let a dropped member pass the
    // line above.
    EXPECT_FALSE(*back == T()) << text;
}

} // namespace

TEST(Members, PresentButEmptyDiffersFromAbsentForEveryMemberKind)
{
    const struct {
        const char* kind;
        // Each row works on its own object type, so it carries a callable instead of a value.
        std::function<void()> check;
    } cases[] = {
        { "text", [] { LineupDetailRequestType q; q.channelIds = ""; expectKeptAndNotAbsent(q); } },
        { "int 0", [] { LineupRequestType q; q.lineupId = 0; expectKeptAndNotAbsent(q); } },
        { "bool false", [] { LineupDetailRequestType q; q.includePrograms = false; expectKeptAndNotAbsent(q); } },
        { "no bytes", [] { IconType icon; icon.content = ByteArray(); expectKeptAndNotAbsent(icon); } },
        { "empty text list", [] { WebPurchaseModelRequestType q; q.models.emplace(); expectKeptAndNotAbsent(q); } },
        { "empty text in a list", [] { WebPurchaseModelRequestType q; Object::arrayAddString(q.models, ""); expectKeptAndNotAbsent(q); } },
        { "empty object list", [] { ClientLogType log; log.events.emplace(); expectKeptAndNotAbsent(log); } },
        { "empty nested object", [] { InteractionRequestType q; q.query.emplace(); expectKeptAndNotAbsent(q); } },
        { "empty list item", [] { ClientLogType log; add<LogEventType>(log.events); expectKeptAndNotAbsent(log); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        c.check();
    }
}

TEST(Members, TextsSurviveExactly)
{
    const struct {
        const char* name;
        // The UTF-8 literal is split before its "e" because a hex escape would take that letter as
        // another digit. The control character row goes beyond XML 1.0, which does not allow that
        // character, yet it has to come back unchanged. The entity row must come back as typed,
        // not decoded once too often.
        std::string text;
    } cases[] = {
        { "markup characters", "&<>\"'" },
        { "entity text", "&amp; &#38; &lt;" },
        { "line breaks and tabs", "a\r\nb\rc\nd\te" },
        { "blanks only", " " },
        { "outer blanks", "  padded  " },
        { "UTF-8", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x93 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xAC" },
        { "control character", "bell\x07" },
        { "long", std::string(100000, 'x') },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same text goes into the root, a nested object, an object in a list and, in a second
        // document, a list of plain texts.
        KivotalkResponseType answer;
        answer.echoValue = c.text;
        auto& element = add<SimpleResponseType>(answer.responses);
        element.exception.emplace().message = c.text;
        auto& models = element.interaction.emplace();
        add<MerchandiseOfferType>(models.offers).text = c.text;
        WebPurchaseModelRequestType list;
        Object::arrayAddString(list.models, c.text);

        auto back = Unmarshaller(fixtures::marshalled(answer)).unmarshallKivotalkResponse();
        ASSERT_TRUE(back);
        EXPECT_EQ(back->echoValue, c.text);
        const SimpleResponseType* e = Object::arrayGetDataObject(back->responses, 0);
        EXPECT_EQ(e->exception->message, c.text);
        EXPECT_EQ(Object::arrayGetDataObject(e->interaction->offers, 0)->text, c.text);
        auto listBack = Unmarshaller(fixtures::marshalled(list)).unmarshall<WebPurchaseModelRequestType>();
        ASSERT_TRUE(listBack);
        EXPECT_EQ(*Object::arrayGetString(listBack->models, 0), c.text);
    }
}

TEST(Members, EmbeddedNulEndsAText)
{
    ExceptionType e;
    // The s suffix makes this 12 characters long. Marshalling still succeeds, but only the 6
    // before the NUL come back.
    e.message = "before\0after"s;
    auto back = Unmarshaller(fixtures::marshalled(e)).unmarshall<ExceptionType>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->message, "before");
}

TEST(Members, IconBytesSurviveExactly)
{
    std::vector<std::uint8_t> everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte.push_back(static_cast<std::uint8_t>(255 - i));
    // Sizes of 1, 2 and 3 bytes cover the base64 endings: two padding characters, one, and none.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        { "one NUL", { 0x00 } },
        { "two bytes", { 0xFF, 0x00 } },
        { "three bytes", { 0x00, 0xFF, 0x00 } },
        { "runs of 0x00 and 0xFF", { 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00 } },
        { "every value", everyByte },
        { "large", std::vector<std::uint8_t>(65536, 0xFF) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IconResponseType answer;
        auto& icon = add<IconType>(answer.icons);
        icon.iconId = 1;
        icon.content = ByteArray(c.bytes);
        auto back = Unmarshaller(fixtures::marshalled(answer)).unmarshall<IconResponseType>();
        ASSERT_TRUE(back);
        const ByteArray* content = Object::arrayGetDataObject(back->icons, 0)->getContent();
        ASSERT_TRUE(content);
        // A wrong length stops the test before the contents are compared and printed.
        ASSERT_EQ(content->getLength(), c.bytes.size());
        EXPECT_EQ(content->bytes(), c.bytes);
    }
}
