// Writes the fuzz targets' first inputs into one folder per target, made by
// the project's own writers wherever there is one (the marshaller, the test
// service's demo answers, the store and PNG encoders, the guide's entry
// records), so that the seeds follow the formats as they change.
//
//   dravik-fuzz-seeds OUTPUT_FOLDER

#include "Framework/guide/GuideChannel.h"
#include "Framework/guide/GuideLineup.h"
#include "bindings/KivoTalk/KivoTalk.h"
#include "platform/device/DeviceProfile.h"
#include "platform/gfx/PngEncoder.h"
#include "platform/gfx/Surface.h"
#include "platform/store/RegName.h"
#include "platform/store/RegNode.h"
#include "platform/store/RegStoreFile.h"
#include "testing/service/BasicAnswers.h"
#include "testing/service/DemoGuide.h"
#include "testing/service/RequestKind.h"
#include "tests/fuzz/FuzzArchive.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace KivoTalk;

namespace {

// Writes seed inputs in groups: each group's function opens a SeedFolder per target, which starts
// out empty, and adds byte strings that become numbered files. For the protocol groups, requestOf
// fills a request, the demo service or a hand-built function supplies the answer, and marshalled
// turns the batch into text. Those texts also feed the token dictionaries, which are written
// beside the folders, not inside them. A document the marshaller refuses, or an archive that does
// not split back into its files, ends the process with status 1 and leaves the groups written so
// far in place.
class SeedFolder {
public:
    SeedFolder(const fs::path& root, const std::string& target)
        : m_folder(root / target)
    {
        // Clears the seeds of an earlier run, so that a run with fewer seeds leaves no stale
        // files. Opening a second SeedFolder on the same target would therefore delete what the
        // first one wrote.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }

    void add(const std::string& bytes)
    {
        // The count is used before it is raised: the first file is seed-0, and the names follow
        // the order of the add calls.
        const fs::path file = m_folder / ("seed-" + std::to_string(m_count++));
        // Binary mode keeps CR LF and other bytes exactly as given, which the HTTP and PNG seeds
        // depend on. The stream is a temporary, so the file is closed by the end of the statement.
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    void add(const std::vector<std::uint8_t>& bytes) { add(std::string(bytes.begin(), bytes.end())); }

private:
    fs::path m_folder;
    int m_count = 0;
};

// Turns one document into its text. A refusal ends the process here, so callers use the result
// without testing it.
std::string marshalled(const Object& document)
{
    ByteArray bytes;
    ByteArrayWriter writer(bytes);
    if (!Marshaller(writer).marshall(document)) {
        std::fprintf(stderr, "dravik-fuzz-seeds: a seed document was refused by the marshaller\n");
        std::exit(1);
    }
    return bytes.toString();
}

// A fuzzer dictionary: one quoted token a line, bytes outside printable
// ASCII as \xNN.
void writeTokens(const fs::path& file, const std::set<std::string>& tokens)
{
    std::ofstream out(file);
    // A set is walked in sorted order and holds no duplicates, so the same tokens give the same
    // dictionary whatever order they were found in.
    for (const std::string& t : tokens) {
        out << '"';
        for (char c : t) {
            // Where char is signed, the byte 0xEF would otherwise be -17: it would count as below
            // 0x20 by accident and print as FFFFFFEF instead of EF.
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\')
                out << '\\' << c;
            else if (byte < 0x20 || byte >= 0x7F) {
                // Room for the backslash, the x, two hex digits and the closing NUL.
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", byte);
                out << hex;
            } else
                out << c;
        }
        out << "\"\n";
    }
}

// Element and attribute names of the documents.
std::set<std::string> documentTokens(const std::vector<std::string>& documents)
{
    std::set<std::string> tokens;
    // Letters and digits only. A name with a hyphen, colon or underscore would be cut at that
    // character.
    auto isName = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
    for (const std::string& text : documents) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '<' && text[i] != ' ')
                continue;
            std::size_t end = i + 1;
            while (end < text.size() && isName(text[end]))
                ++end;
            // No name follows: a closing tag, a comment, a processing instruction or a second
            // blank in a row.
            if (end == i + 1)
                continue;
            const std::string name = text.substr(i + 1, end - i - 1);
            // After '<' a name is taken whatever follows it, but a blank also occurs in running
            // text, so there the name counts only with '=' right behind it. From <lineupDetail
            // channelIds='1,2'/> come the tokens <lineupDetail and, with its leading blank,
            // channelIds=". The token ends in a double quote even when the document used a single
            // one.
            if (text[i] == '<')
                tokens.insert("<" + name);
            else if (end < text.size() && text[end] == '=')
                tokens.insert(" " + name + "=\"");
        }
    }
    return tokens;
}

void writeDictionary(const fs::path& file, const std::vector<std::string>& documents)
{
    writeTokens(file, documentTokens(documents));
}

// Builds a request with just the part that belongs to the kind filled in. A kind without a case
// falls to the default and comes back as an empty request, with no error.
SimpleRequestType requestOf(testservice::RequestKind kind)
{
    using testservice::RequestKind;
    SimpleRequestType r;
    switch (kind) {
    case RequestKind::Icon: r.icon.emplace().iconSpec = "501.0"; break;
    case RequestKind::Lineup: {
        LineupRequestType& l = r.lineup.emplace();
        l.lineupKind = "mobile";
        l.lineupId = 0;
        l.userId = "user-1";
        break;
    }
    case RequestKind::LineupDetail: {
        LineupDetailRequestType& d = r.lineupDetail.emplace();
        d.lineupKind = "mobile";
        d.begin = 1700000000;
        d.end = 1700007200;
        d.includeTitle = true;
        d.includeDescription = true;
        d.includeContent = true;
        d.includePrograms = true;
        d.includeProgramTitles = true;
        // The one include flag left false, so that the seeds hold both settings.
        d.includeProgramDescriptions = false;
        d.channelIds = "1,2,3";
        break;
    }
    case RequestKind::NewAccount: r.newAccount.emplace(); break;
    case RequestKind::StartSession: r.startSession = ""; break;
    case RequestKind::SmsServiceConfig: r.smsServiceConfig.emplace(); break;
    case RequestKind::SmsRegistration: r.smsRegistration.emplace(); break;
    case RequestKind::FindResource: r.findResource.emplace(); break;
    case RequestKind::BreakTimer: r.breakTimerConfig.emplace(); break;
    case RequestKind::EndSession: r.endSession = ""; break;
    case RequestKind::Authorization: {
        AuthorizationRequestType& a = r.authorization.emplace();
        a.vid = "VOGU100";
        a.vendorUserId = "15555550100";
        a.token = "t0k3n";
        break;
    }
    case RequestKind::ProxyConfig: r.proxyConfig.emplace(); break;
    case RequestKind::InteractionSchedule: r.interactionSchedule.emplace(); break;
    case RequestKind::WebPurchaseModel: r.webPurchaseModel.emplace(); break;
    case RequestKind::EnumSubscriptions: r.enumSubscriptions.emplace(); break;
    case RequestKind::Subscribe: r.subscribe.emplace().package = testservice::DemoGuide::kPackage; break;
    case RequestKind::Unsubscribe: r.unsubscribe.emplace().package = testservice::DemoGuide::kPackage; break;
    case RequestKind::Upgrade: r.upgrade.emplace(); break;
    case RequestKind::Graphics: r.graphicsStream.emplace(); break;
    case RequestKind::Interaction: r.interaction.emplace(); break;
    default: break;
    }
    return r;
}

// The seed loops go through this list, not through the enumeration itself. A new kind needs an
// entry here and a case in requestOf; with the entry alone, its seed would carry an empty request.
const testservice::RequestKind kKinds[] = {
    testservice::RequestKind::Icon, testservice::RequestKind::Lineup, testservice::RequestKind::LineupDetail,
    testservice::RequestKind::NewAccount, testservice::RequestKind::StartSession,
    testservice::RequestKind::SmsServiceConfig, testservice::RequestKind::SmsRegistration,
    testservice::RequestKind::FindResource, testservice::RequestKind::BreakTimer,
    testservice::RequestKind::EndSession, testservice::RequestKind::Authorization,
    testservice::RequestKind::ProxyConfig, testservice::RequestKind::InteractionSchedule,
    testservice::RequestKind::WebPurchaseModel, testservice::RequestKind::EnumSubscriptions,
    testservice::RequestKind::Subscribe, testservice::RequestKind::Unsubscribe, testservice::RequestKind::Upgrade,
    testservice::RequestKind::Graphics, testservice::RequestKind::Interaction,
};

SimpleResponseType refusedAnswer()
{
    SimpleResponseType refused;
    ExceptionType& e = refused.exception.emplace();
    e.code = 15000;
    // The ampersand and the angle brackets make the marshaller escape text, which puts entities
    // into the seeds.
    e.message = "Not authorized & <refused>";
    return refused;
}

// Appends a new T to the list and returns it for the caller to fill in. The reference is taken
// before the move, since item is null afterwards. Callers set the fields after the object has been
// added, which relies on the list holding this very object and not a copy.
template<class T, class List>
T& add(List& list)
{
    auto item = std::make_unique<T>();
    T& ref = *item;
    Object::arrayAddDataObject(list, std::move(item));
    return ref;
}

// A channel's offer schedule: a call to action with one offer of each kind,
// a banner and a plain event.
SimpleResponseType scheduleAnswer()
{
    SimpleResponseType r;
    auto& schedule = add<InteractionScheduleType>(r.interactionSchedule.emplace().schedules);
    schedule.checkbackInterval = 300;
    auto& call = add<CallToActionType>(schedule.events);
    // The start is negative on purpose of range: with its duration the call runs from -30 to 30.
    // The banner runs from 60 to 90 and the plain event from 90 to 100, so there is one gap and
    // one pair that touches.
    call.start = -30;
    call.duration = 60;
    auto& channel = add<ChannelOfferType>(call.offers);
    channel.offerId = 1;
    channel.text = "Watch";
    channel.channelName = "News";
    channel.channelId = 12;
    auto& guideOffer = add<GuideOfferType>(call.offers);
    guideOffer.offerId = 2;
    guideOffer.text = "Browse";
    guideOffer.target = "/root/@7";
    auto& sms = add<SmsOfferType>(call.offers);
    sms.offerId = 3;
    sms.text = "Text";
    sms.shortCode = "12345";
    sms.keyword = "TUNE";
    OfferDetailType& detail = sms.detail.emplace();
    detail.title = "Ringtone";
    // The number and the text state the same amount, 199 for $1.99, so change them together.
    detail.price = 199;
    detail.priceText = "$1.99";
    detail.disclaimer = "Std rates apply";
    auto& options = sms.options.emplace();
    Object::arrayAddString(options.keywords, "YES");
    add<OfferChoiceType>(options.choices).text = "Yes";
    auto& wap = add<WapOfferType>(call.offers);
    wap.offerId = 4;
    wap.text = "Visit";
    wap.url = "http://wap.example/";
    // Only the id is set, so an offer without text stands next to the complete ones.
    add<OfferType>(call.offers).offerId = 5;
    auto& banner = add<FeatureBannerAdType>(schedule.events);
    banner.start = 60;
    banner.duration = 30;
    banner.iconId = 501;
    auto& other = add<ScheduledEventType>(schedule.events);
    other.start = 90;
    other.duration = 10;
    return r;
}

// The merchandise offered for a song: two offers of two items each.
SimpleResponseType songOffersAnswer()
{
    SimpleResponseType r;
    auto& offers = r.interaction.emplace().offers;
    for (const char* type : {"ringtone", "wallpaper"}) {
        auto& offer = add<MerchandiseOfferType>(offers);
        // Both offers carry id 1, and their items are 9 and 10 in each, so the answer contains
        // repeated ids.
        offer.offerId = 1;
        offer.offerType = type;
        offer.price = 199;
        offer.text = std::string("Get a ") + type;
        offer.url = "http://127.0.0.1/shop";
        for (int i = 0; i < 2; ++i) {
            auto& item = add<MerchandiseItemType>(offer.items);
            item.title = "Song " + std::to_string(i);
            item.itemId = 9 + i;
            item.price = 99;
            item.description = "30 s clip";
            item.key = "k" + std::to_string(i);
        }
    }
    return r;
}

// The demo service's answers, one of each kind and the guide's own.
std::vector<SimpleResponseType> demoAnswers()
{
    // Gathers 28 answers: twenty from basicAnswer, one per entry of kKinds, and eight more from
    // the guide and refusedAnswer. httpSeeds picks its samples from this number.
    const testservice::DemoGuide guide;
    std::vector<SimpleResponseType> answers;
    for (testservice::RequestKind kind : kKinds)
        answers.push_back(testservice::basicAnswer(kind, requestOf(kind), 1));
    SimpleRequestType lineup = requestOf(testservice::RequestKind::Lineup);
    answers.push_back(guide.lineupAnswer(lineup));
    // The request is changed in place between the calls: first lineup 0, then the last folder,
    // then that same folder id with the kind menu. back() needs the demo guide to have at least
    // one folder.
    lineup.lineup->lineupId = testservice::DemoGuide::folders().back().id;
    answers.push_back(guide.lineupAnswer(lineup));
    lineup.lineup->lineupKind = "menu";
    answers.push_back(guide.lineupAnswer(lineup));
    answers.push_back(guide.detailAnswer(requestOf(testservice::RequestKind::LineupDetail)));
    answers.push_back(guide.iconAnswer(requestOf(testservice::RequestKind::Icon)));
    answers.push_back(guide.subscriptionsAnswer());
    answers.push_back(guide.subscribeAnswer(requestOf(testservice::RequestKind::Subscribe), true));
    answers.push_back(refusedAnswer());
    return answers;
}

// Writes the answer and request groups and then a third one that reuses the texts of both, so the
// reader group has to come last.
void protocolSeeds(const fs::path& root)
{
    const std::vector<SimpleResponseType> answers = demoAnswers();
    SeedFolder answerSeeds(root, "answer_document");
    std::vector<std::string> answerTexts;
    KivotalkResponseType all;
    all.echoValue = "echo-1";
    for (const SimpleResponseType& a : answers) {
        KivotalkResponseType one;
        // Each answer is copied twice, into a batch of its own and into the one that collects them
        // all, because every batch owns its entries.
        Object::arrayAddDataObject(one.responses, std::make_unique<SimpleResponseType>(a));
        answerTexts.push_back(marshalled(one));
        Object::arrayAddDataObject(all.responses, std::make_unique<SimpleResponseType>(a));
    }
    answerTexts.push_back(marshalled(all));
    // Here the exception belongs to the batch itself, which has no responses; in refusedAnswer it
    // sits inside a single response.
    KivotalkResponseType batchException;
    batchException.exception.emplace().code = 12;
    answerTexts.push_back(marshalled(batchException));
    for (const std::string& t : answerTexts)
        answerSeeds.add(t);
    writeDictionary(root / "answer_document.dict", answerTexts);

    SeedFolder requestSeeds(root, "request_document");
    std::vector<std::string> requestTexts;
    KivotalkRequestType batch;
    batch.sessionId = "session-1";
    batch.userId = "user-1";
    batch.echoValue = "echo-1";
    // The raw pointer is kept before the move, since ev is null afterwards, and the fields set
    // below reach the batch through it. This emplace creates the client log; repeating it for a
    // second event would replace the log and leave the first pointer dangling.
    LogEventType& event = *[&]() -> LogEventType* {
        auto ev = std::make_unique<LogEventType>();
        LogEventType* p = ev.get();
        Object::arrayAddDataObject(batch.clientLog.emplace().events, std::move(ev));
        return p;
    }();
    event.time = "1700000000";
    event.type = "usage";
    event.name = "tune";
    event.message = "channel 3";
    for (testservice::RequestKind kind : kKinds) {
        KivotalkRequestType one;
        one.sessionId = "session-1";
        Object::arrayAddDataObject(one.requests, std::make_unique<SimpleRequestType>(requestOf(kind)));
        requestTexts.push_back(marshalled(one));
        Object::arrayAddDataObject(batch.requests, std::make_unique<SimpleRequestType>(requestOf(kind)));
    }
    // Marshalled after the loop, because the loop is what fills the combined batch with its twenty
    // requests.
    requestTexts.push_back(marshalled(batch));
    for (const std::string& t : requestTexts)
        requestSeeds.add(t);
    writeDictionary(root / "request_document.dict", requestTexts);

    // Both kinds, and forms our writer never makes but a reader must take.
    SeedFolder readerSeeds(root, "reader_against_tree");
    std::vector<std::string> readerTexts = answerTexts;
    readerTexts.insert(readerTexts.end(), requestTexts.begin(), requestTexts.end());
    // Packs many forms into one text: a byte order mark, single-quoted values, a raw CR LF inside
    // a value, character references (&#x9; is a tab, &#65; is A), a CDATA section, the attribute
    // code given twice, elements x and y nested in the exception, and blanks before closing
    // brackets.
    readerTexts.push_back("\xEF\xBB\xBF<?xml version='1.0'?>\r\n<!-- c -->\n<?pi x?><kivotalkResponse echoValue='a&#x9;b\r\nc&#65;&lt;&amp;'"
                          " >text<![CDATA[<x>]]><responses><simpleResponse><exception code='1' code='2'><x><y/></x>"
                          "</exception></simpleResponse></responses></kivotalkResponse >\n<!-- end -->");
    // Has both quote styles side by side, entities for each kind of quote inside a value, and a
    // request with no XML declaration.
    readerTexts.push_back("<kivotalkRequest sessionId=\"s\"><clientLog><events><logEvent name=\"&quot;n&apos;\"/>"
                          "</events></clientLog><requests><simpleRequest><lineupDetail channelIds='1,2'/>"
                          "</simpleRequest></requests></kivotalkRequest>");
    for (const std::string& t : readerTexts)
        readerSeeds.add(t);
    // The name scan finds only element and attribute names, so entities, comment and CDATA marks,
    // line ends and the single-quote form are added by hand.
    std::set<std::string> tokens = documentTokens(readerTexts);
    for (const char* t : { "&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "&#", "&#x", ";", "<!--", "-->", "<![CDATA[", "]]>",
                           "<?", "?>", "<!DOCTYPE", "\r\n", "\r", "\t", "\xEF\xBB\xBF", "/>", "</", "='", "=\"" })
        tokens.insert(t);
    writeTokens(root / "reader_against_tree.dict", tokens);
}

// Batches as the guide meets them: the top lineup, then its folders in
// turn, the menu, a folder's details, an icon, an offer schedule and a
// song's offers; and each of those alone.
void answerConsumerSeeds(const fs::path& root)
{
    using testservice::DemoGuide;
    using testservice::RequestKind;
    const DemoGuide guide;
    std::vector<SimpleResponseType> flow;
    SimpleRequestType lineup = requestOf(RequestKind::Lineup);
    flow.push_back(guide.lineupAnswer(lineup));
    std::string firstFolder;
    // One request object serves for all folders, with only its id changed. Folders nested deeper
    // than the top lineup are skipped.
    for (const DemoGuide::Folder& f : DemoGuide::folders()) {
        if (f.parent != DemoGuide::kTopLineup)
            continue;
        lineup.lineup->lineupId = f.id;
        flow.push_back(guide.lineupAnswer(lineup));
        // Collects the channel ids of the first folder that has any. The text stays empty until
        // such a folder is met, and from then on this test fails; channels 4 and 5 would give 4,5.
        if (firstFolder.empty())
            for (const DemoGuide::Channel& c : DemoGuide::channels())
                if (c.lineup == f.id)
                    firstFolder += (firstFolder.empty() ? "" : ",") + std::to_string(c.id);
    }
    // The loop has left the last folder's id in the request, so it is set back to 0 before the
    // menu is asked for.
    lineup.lineup->lineupId = 0;
    lineup.lineup->lineupKind = "menu";
    flow.push_back(guide.lineupAnswer(lineup));
    SimpleRequestType detail = requestOf(RequestKind::LineupDetail);
    // Replaces the fixed 1,2,3 from requestOf with ids that belong to one folder; the next answer
    // uses the fixed ids as they are.
    detail.lineupDetail->channelIds = firstFolder;
    flow.push_back(guide.detailAnswer(detail));
    flow.push_back(guide.detailAnswer(requestOf(RequestKind::LineupDetail)));
    flow.push_back(guide.iconAnswer(requestOf(RequestKind::Icon)));
    flow.push_back(scheduleAnswer());
    flow.push_back(songOffersAnswer());
    // The same offers a second time, so the combined batch holds two equal answers in a row.
    flow.push_back(songOffersAnswer());
    flow.push_back(refusedAnswer());

    SeedFolder seeds(root, "answer_consumers");
    std::vector<std::string> texts;
    KivotalkResponseType all;
    for (const SimpleResponseType& a : flow) {
        KivotalkResponseType one;
        Object::arrayAddDataObject(one.responses, std::make_unique<SimpleResponseType>(a));
        texts.push_back(marshalled(one));
        // The combined batch keeps the order of flow, so a consumer meets the lineups before the
        // details and the offers.
        Object::arrayAddDataObject(all.responses, std::make_unique<SimpleResponseType>(a));
    }
    texts.push_back(marshalled(all));
    for (const std::string& t : texts)
        seeds.add(t);
    writeDictionary(root / "answer_consumers.dict", texts);
}

// HTTP answers around real answer batches: with a length, chunked, after
// an interim answer, refused, cut short, folded, and bare-LF.
void httpSeeds(const fs::path& root)
{
    std::vector<std::string> documents;
    KivotalkResponseType all;
    for (const SimpleResponseType& a : demoAnswers()) {
        KivotalkResponseType one;
        one.echoValue = "1";
        Object::arrayAddDataObject(one.responses, std::make_unique<SimpleResponseType>(a));
        documents.push_back(marshalled(one));
        Object::arrayAddDataObject(all.responses, std::make_unique<SimpleResponseType>(a));
    }
    // Sorted by length so that front() is the shortest document, the middle one is of medium
    // length, and every fourth one samples the whole range of sizes.
    std::sort(documents.begin(), documents.end(),
              [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    const std::string small = documents.front();
    const std::string large = marshalled(all);
    // Ends after a complete header line but without the blank line that closes the headers. Each
    // user appends its own headers and then has to add that blank line.
    const std::string ok = "HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\n";
    auto withLength = [&](const std::string& body) {
        return ok + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    // Cuts the body into chunks of at most piece bytes, each behind its size in hex: 150 bytes in
    // pieces of 64 give the sizes 40, 40 and 16. A piece of 0 would loop without end. An empty
    // body yields the final chunk alone.
    auto chunked = [&](const std::string& body, std::size_t piece, const std::string& trailer) {
        std::string out = ok + "Transfer-Encoding: chunked\r\n\r\n";
        for (std::size_t at = 0; at < body.size(); at += piece) {
            const std::string part = body.substr(at, piece);
            char size[16];
            std::snprintf(size, sizeof size, "%zx", part.size());
            out += std::string(size) + "\r\n" + part + "\r\n";
        }
        // The last CR LF closes the message whether or not there is a trailer, so a trailer passed
        // in must bring its own line end.
        return out + "0\r\n" + trailer + "\r\n";
    };

    SeedFolder seeds(root, "http_answer");
    // With 28 documents this takes the indexes 0, 4 and so on up to 24, seven seeds in all.
    for (std::size_t i = 0; i < documents.size(); i += 4)
        seeds.add(withLength(documents[i]));
    seeds.add(withLength(large)); // above the target's body cap
    seeds.add(chunked(small, 64, ""));
    seeds.add(chunked(documents[documents.size() / 2], 500, "X-Check: 1\r\n"));
    seeds.add("HTTP/1.1 100 Continue\r\n\r\n" + withLength(small));
    seeds.add(ok + "Connection: close\r\nContent-Length: " + std::to_string(small.size()) + "\r\n\r\n" + small);
    seeds.add(ok + "Content-Length: " + std::to_string(small.size() + 10) + "\r\n\r\n" + small); // cut short
    // Two lengths that agree, and in the next seed two that conflict, so that both cases of a
    // repeated header occur.
    seeds.add(ok + "Content-Length: 4\r\nContent-Length: 4\r\n\r\nabcd");
    seeds.add(ok + "Content-Length: 4\r\nContent-Length: 5\r\n\r\nabcde");
    seeds.add(ok + "Content-Length: 0\r\n\r\n");
    seeds.add("HTTP/1.0 200 OK\r\n\r\n" + small); // ends with the connection
    // The leading blank makes this line a continuation although no header comes before it, and the
    // value holds two numbers instead of one.
    seeds.add("HTTP/1.1 200 OK\r\n Content-Length: 2 2\r\n\r\nok");
    seeds.add("HTTP/1.1 200 OK\nContent-Length: 2\n\nok");
    seeds.add("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found");
    seeds.add("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 0\r\n\r\n");
    // The header announces gzip, but the body is two plain letters and lacks the gzip signature.
    seeds.add(ok + "Content-Encoding: gzip\r\nContent-Length: 2\r\n\r\nok");

    // Element names come from the shortest document alone, which leaves the dictionary mainly to
    // HTTP. The last three tokens are awkward lengths: one too large for a signed 64-bit number, a
    // negative one and one with a hex prefix.
    std::set<std::string> tokens = documentTokens({small});
    for (const char* t : {"HTTP/1.1 ", "HTTP/1.0 ", "HTTP/2 ", "\r\n", "\r\n\r\n", " 200 OK", " 100 Continue",
                          " 204 No Content", " 304 Not Modified", "Content-Length: ", "Transfer-Encoding: chunked",
                          "Transfer-Encoding: gzip, chunked", "Connection: close", "Connection: keep-alive",
                          "Content-Encoding: gzip", "Location: ", "Content-Type: ", "0\r\n\r\n", ";ext=1",
                          "9999999999999999999", "-1", "0x10"})
        tokens.insert(t);
    writeTokens(root / "http_answer.dict", tokens);
}

// Draws a pattern that depends only on the arguments, so the same call gives the same pixels on
// each run.
std::vector<std::uint8_t> png(int width, int height, std::uint32_t seed, plat::PngFormat format)
{
    plat::Surface s(width, height);
    std::uint32_t* p = s.data();
    for (int i = 0; i < width * height; ++i) {
        // Only Rgba gets varying alpha, stepping by 37 modulo 256: with seed 3 the first pixels
        // have 3, 40 and 77. The other formats are opaque throughout.
        const std::uint32_t a = format == plat::PngFormat::Rgba ? (i * 37u + seed) & 0xFF : 0xFF;
        // The unsigned product may wrap, which only scatters the values. For Palette the remainder
        // leaves at most seven colours, few enough for a palette.
        const std::uint32_t c = (i * 2654435761u + seed) % (format == plat::PngFormat::Palette ? 7u : 0xFFFFFFu);
        // Multiplying by 0x10101 repeats a small value in all three channels, so a palette value
        // of 3 with alpha 255 becomes 0xFF030303. The product with alpha still fits 32 bits, since
        // 0xFFFFFF * 255 is 0xFEFFFF01.
        p[i] = a << 24 | (((c * 0x10101u) & 0xFFFFFF) * a / 255 & 0xFFFFFF);
    }
    return plat::encodePng(s, format);
}

void pngSeeds(const fs::path& root)
{
    SeedFolder seeds(root, "png");
    // Twelve seeds, three sizes in each of four formats: the smallest possible picture, one with
    // odd sides and a square one.
    for (plat::PngFormat f : {plat::PngFormat::Rgb, plat::PngFormat::Rgba, plat::PngFormat::Grey, plat::PngFormat::Palette}) {
        seeds.add(png(1, 1, 3, f));
        seeds.add(png(7, 5, 11, f));
        seeds.add(png(32, 32, 5, f));
    }
}

// Lays out the cache files of one folder and joins them into a single input: the lineup, up to
// four of its channels, a small menu and, if asked for, an icon.
std::string cacheArchive(const testservice::DemoGuide::Folder& folder, bool withIcon)
{
    std::vector<fuzz::ArchiveFile> files;
    std::string lineup = folder.name + "\n" + std::to_string(folder.id) + "\n" + std::to_string(folder.parent) + "\n1\n";
    // The entries below point to this local object, so it has to outlive the calls to
    // channelRecord.
    GuideLineup owner;
    owner.id = folder.id;
    int n = 0;
    for (const testservice::DemoGuide::Channel& c : testservice::DemoGuide::channels()) {
        // The count is raised only for channels of this folder, because the first test cuts the
        // second short. The first four are kept; for a folder with six, the last two are dropped.
        if (c.lineup != folder.id || n++ >= 4)
            continue;
        GuideChannel entry;
        entry.id = c.id;
        entry.name = c.name;
        entry.number = c.id;
        entry.iconId = testservice::DemoGuide::kIconBase + c.id;
        entry.hasSchedule = c.schedule;
        entry.audioOnly = c.audioOnly;
        entry.clip = c.clip;
        entry.premium = testservice::DemoGuide::inPackage(c.id);
        entry.description = "About " + c.name;
        entry.lineup = &owner;
        lineup += std::to_string(c.id) + "\n";
        const std::string id = std::to_string(c.id);
        files.push_back({"channels/" + id + "/c" + id, GuideLineup::channelRecord(entry)});
    }
    // Placed in front only now, because the lineup text is complete once the loop has added a line
    // for each channel it kept.
    files.insert(files.begin(), {"lineups/l" + std::to_string(folder.id), lineup});
    // The 2 agrees with the two mi files after it, which are numbered from 0.
    files.push_back({"menu/mc", "2"});
    files.push_back({"menu/mi0", "/root/@" + std::to_string(folder.id) + "/@1\nFirst"});
    files.push_back({"menu/mi1", "/root/@0\nTop"});
    if (withIcon) {
        const std::vector<std::uint8_t> icon = png(8, 8, 9, plat::PngFormat::Rgba);
        files.push_back({"icons/i501", std::string(icon.begin(), icon.end())});
        files.push_back({"icons/iv501", "4"});
    }
    const std::string archive = fuzz::joinArchive(files);
    // Content that happened to hold the archive marker would come apart into more files than were
    // put in, so the archive is split again and the counts compared.
    if (fuzz::splitArchive(archive).size() != files.size()) {
        std::fprintf(stderr, "dravik-fuzz-seeds: a cache file holds the archive marker\n");
        std::exit(1);
    }
    return archive;
}

void guideCacheSeeds(const fs::path& root)
{
    SeedFolder seeds(root, "guide_cache");
    bool icon = true;
    for (const testservice::DemoGuide::Folder& f : testservice::DemoGuide::folders()) {
        seeds.add(cacheArchive(f, icon));
        // Only the first folder's archive carries the icon files.
        icon = false;
    }
}

void storeSeeds(const fs::path& root)
{
    SeedFolder seeds(root, "settings_store");
    plat::RegNode tree;
    // The key in children is the folded name, while node->name keeps the spelling given. The
    // reference is taken before the pointer is moved away and stays good, since the node itself
    // does not move.
    auto child = [](plat::RegNode& parent, const std::string& name) -> plat::RegNode& {
        auto node = std::make_unique<plat::RegNode>();
        node->name = name;
        plat::RegNode& ref = *node;
        parent.children.emplace(plat::RegName::fold(name), std::move(node));
        return ref;
    };
    auto value = [](plat::RegNode& node, const std::string& name, plat::RegValue v) {
        node.addValue({name, plat::RegName::fold(name), std::move(v)});
    };
    // Encoded before anything is added, so the first seed is an empty tree; the second is the same
    // tree once it has been filled.
    seeds.add(plat::RegStoreFile::encode(tree));
    plat::RegNode& software = child(tree, "Software");
    // Three nested calls reach four levels below the root, so the seed has some depth as well as
    // breadth.
    plat::RegNode& player = child(child(child(software, "Microsoft"), "MediaPlayer"), "Skins");
    value(player, "OCXSkin", plat::RegValue::fromString("default.skn"));
    plat::RegNode& app = child(software, "DravikTV");
    value(app, "Volume", plat::RegValue::fromNumber(7));
    value(app, "LastChannel", plat::RegValue::fromString("/root/@0/@3"));
    // Includes the bytes 0 and 0xFF, so the data cannot pass as a plain C string; with the entries
    // above, numbers, strings and bytes all occur.
    value(app, "Secret", plat::RegValue::fromBytes(std::vector<std::uint8_t>{0, 1, 2, 0xFF}));
    value(app, "", plat::RegValue::fromString("default value"));
    seeds.add(plat::RegStoreFile::encode(tree));
}

void ftpSeeds(const fs::path& root)
{
    SeedFolder replies(root, "ftp_reply");
    // The greeting spans three lines: the hyphen after 220 says that more follows, and the line
    // with a blank there ends it.
    replies.add("220-Welcome\r\n220-to the updates\r\n220 Ready\r\n331 Password\r\n230 In\r\n250 Ok\r\n200 Binary\r\n");
    // The last two numbers of the passive reply give the port as high and low byte: 19 * 256 + 137
    // is 5001.
    replies.add("227 Entering Passive Mode (127,0,0,1,19,137)\r\n150 Here\r\n226 Done\r\n213 4096\r\n221 Bye\r\n");
    // The extended form states the port directly, 6446, and an error reply follows it.
    replies.add("229 Entering Extended Passive Mode (|||6446|)\r\n550 No size\r\n");
    replies.add("530 No\n");
    SeedFolder listings(root, "ftp_listing");
    listings.add("Player_v_1_0_1.dll\r\nreadme.txt\r\n/www/kivotv/Core_v_2_0.DLL\r\n");
    // Bare LF line ends, an empty line in the middle and a last name without a line end, where the
    // listing before has CR LF throughout.
    listings.add("a.dll\nb.dll\n\nsub/c.dll");
}

void profileSeeds(const fs::path& root)
{
    SeedFolder device(root, "device_profile");
    plat::DeviceProfile profile;
    profile.set(plat::DeviceProfile::kOem, "VOGU100");
    device.add(profile.toText());
    // The same profile is added to, not started afresh, so the second seed also keeps the entry
    // from the first.
    profile.set(plat::DeviceProfile::kModel, "VOGU100 Pro");
    profile.set(plat::DeviceProfile::kSecret, "9f8f60264a92a01d2fe69c38d4d41e0760795e47a187fcc9762d21e1f6ef75f2");
    // A name outside the profile's own constants, with a value that itself contains an equals
    // sign.
    profile.set("colour", "blue = green");
    device.add("# A test phone\n" + profile.toText());

    SeedFolder telephony(root, "telephony_profile");
    // Mixes comma-separated lists with numbers in hex and in decimal; the second seed has a key
    // with nothing after the equals sign.
    telephony.add("lines = Modem Line, Cellular Line\napiVersion = 0x20000\nextensionVersion = 0x10000\n"
                  "serial = 004401234567890\noperator = Dravik\noperatorNumber = 31099\nnumber = 15555550100\n"
                  "systemType = 16\nconnections = Dravik Network, Other\nfail = currentOperator, addressCaps\n"
                  "status = 0x00000200\n");
    telephony.add("# no number\nnumber =\n");

    SeedFolder connection(root, "connection_profile");
    // The key destination occurs twice, first with three fields and then with two, so both a
    // repeated key and a shorter entry are covered.
    connection.add("destination = Linkora, {5D3A2C10-7B41-4E8E-9C1F-2A6B0D4E8F01}, proxy.example:8080\n"
                   "destination = My ISP, {9E0B4F27-1C65-4A3D-B8E2-6F7C1D0A3B52}\n"
                   "attempts = timeout, connected\ndelay = 250\nfail = enumerate, establish, release\n");
    connection.add("destination =\nattempts = unavailable\n");
}

void textSeeds(const fs::path& root)
{
    // The first byte chooses the flags, the second the width; the rest is the text.
    SeedFolder seeds(root, "text");
    // The fourth text has characters of two, three and four bytes; its literal is split before the
    // e, which would otherwise be read as another hex digit of the escape. The fifth is malformed
    // in four ways: an overlong form, a surrogate, a value above 0x10FFFF and a sequence that
    // breaks off.
    const std::string texts[] = {
        "Channel &Guide",
        "Line one\r\nLine two\rLine three\nLast",
        "A long description that wraps at blanks to the width of the box and ends in an ellipsis",
        "Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x94 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x93\xBA &&x&",
        "bad \xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80 \xE2\x82",
    };
    // As the text target reads them: none, word break, single line, ellipsis, word break with
    // ellipsis, and word break without prefixes. The bits for alignment and font size stay clear,
    // so these seeds begin at size 10.
    const unsigned char flags[] = {0x00, 0x10, 0x20, 0x80, 0x90, 0x50};
    int i = 0;
    for (const std::string& t : texts) {
        // Five texts with six flag bytes make 30 seeds, each with its own width byte. The cast
        // keeps the low eight bits: the byte climbs from 40 to 244 and then goes on at 5, which
        // the target doubles to a width of 10.
        for (unsigned char f : flags)
            seeds.add(std::string{static_cast<char>(f), static_cast<char>(40 + 17 * i++)} + t);
    }
}

} // namespace

// Needs exactly one argument and returns 2 without it. Each group writes to folders and
// dictionaries of its own, so the calls can change places.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: dravik-fuzz-seeds OUTPUT_FOLDER\n");
        return 2;
    }
    const fs::path root = argv[1];
    fs::create_directories(root);
    protocolSeeds(root);
    answerConsumerSeeds(root);
    httpSeeds(root);
    pngSeeds(root);
    guideCacheSeeds(root);
    storeSeeds(root);
    ftpSeeds(root);
    profileSeeds(root);
    textSeeds(root);
    return 0;
}
