/*
 * Turns a caller's arguments into one service request and queues it. The functions share one path:
 * fetch the client, apply the refusal tests, fill the matching member of a new SimpleRequestType,
 * then pass it to queuePlainRequest with the kind number and the callback pairs. A false result
 * means nothing was queued, so neither callback will follow. A true result means the request was
 * queued, not that it was sent or answered. The kind number and the filled member are set
 * separately and must be kept in agreement, since the queue records the kind beside the request.
 */
#include "Framework/service/KivoService.h"

#include "Framework/base/PropertyManager.h"
#include "bindings/KivoTalk/SimpleRequestType.h"

namespace {

using KivoTalk::SimpleRequestType;

// Keeps null and empty apart: null gives no value, while "" gives a value holding an empty text.
// The null test has to come first because a std::string must not be built from a null pointer.
std::optional<std::string> textOrNone(const char* text)
{
    return text ? std::optional<std::string>(text) : std::nullopt;
}

} // namespace

// The user id, head-end id and operator id are copies taken at queueing time.

bool KivoService::queueIconRequest(std::string iconSpec, ServiceCallback onSuccess, void* successData,
                                   ServiceCallback onException, void* exceptionData)
{
    KivoService* s = instance.get();
    // The client must exist before any of its identifiers can be read. On this early return the
    // callback data has not been stored anywhere and stays with the caller.
    if (!s)
        return false;
    auto request = std::make_unique<SimpleRequestType>();
    // emplace makes this member present in the request and returns it, so the fields are written
    // in place.
    auto& icon = request->icon.emplace();
    icon.iconSpec = std::move(iconSpec);
    // Copied without a test, so an icon request can be queued while the user id is still empty,
    // unlike a lineup request.
    icon.userId = s->userId;
    // Must come last: queuePlainRequest takes ownership and tries to send at once, so the batch
    // may already have been built when it returns. A field set after this call could be missed.
    return s->queuePlainRequest(toNumber(ServiceRequestKind::Icon), std::move(request), onSuccess, successData,
                                onException, exceptionData);
}

bool KivoService::queueLineupRequest(std::string lineupKind, int lineupId, int value, ServiceCallback onSuccess,
                                     void* successData, ServiceCallback onException, void* exceptionData)
{
    KivoService* s = instance.get();
    // The null test stands first because the second test reads through the pointer.
    if (!s || s->userId.empty())
        return false;
    auto request = std::make_unique<SimpleRequestType>();
    auto& lineup = request->lineup.emplace();
    lineup.lineupKind = std::move(lineupKind);
    lineup.userId = s->userId;
    lineup.headEndId = s->headEndId;
    lineup.mso = s->mso;
    // lineupId and value go out as given, with no range test here.
    lineup.lineupId = lineupId;
    lineup.value = value;
    return s->queuePlainRequest(toNumber(ServiceRequestKind::Lineup), std::move(request), onSuccess, successData,
                                onException, exceptionData);
}

bool KivoService::queueLineupDetailRequest(std::string lineupKind, std::string channelIds, int begin, int end, bool b1,
                                           bool b2, bool b3, bool b4, bool b5, bool b6, ServiceCallback onSuccess,
                                           void* successData, ServiceCallback onException, void* exceptionData)
{
    KivoService* s = instance.get();
    if (!s)
        return false;
    auto request = std::make_unique<SimpleRequestType>();
    auto& detail = request->lineupDetail.emplace();
    detail.lineupKind = std::move(lineupKind);
    detail.userId = s->userId;
    detail.headEndId = s->headEndId;
    detail.mso = s->mso;
    // begin and end are passed on unchanged. Their order and range are not tested here, so the
    // caller decides what an empty or reversed span means.
    detail.begin = begin;
    detail.end = end;
    // The six flags take b1, b2, b3, b5, b6, b4 in member order.
    detail.includeTitle = b1;
    detail.includeDescription = b2;
    detail.includeContent = b3;
    detail.includeProgramTitles = b5;
    detail.includeProgramDescriptions = b6;
    // b4 is placed out of sequence: a call with only b4 true sets includePrograms and leaves
    // includeProgramTitles and includeProgramDescriptions false. Keep this mapping when changing
    // the parameter list, because six bools in a row can be swapped without any compile error.
    detail.includePrograms = b4;
    // The channel ids stay one text; nothing here splits or checks them.
    detail.channelIds = std::move(channelIds);
    return s->queuePlainRequest(toNumber(ServiceRequestKind::LineupDetail), std::move(request), onSuccess,
                                successData, onException, exceptionData);
}

bool KivoService::queueSMSServiceConfigRequest(bool on, ServiceCallback onSuccess, void* successData,
                                               ServiceCallback onException, void* exceptionData)
{
    KivoService* s = instance.get();
    if (!s)
        return false;
    auto request = std::make_unique<SimpleRequestType>();
    auto& config = request->smsServiceConfig.emplace();
    // One switch drives both fields, so this function cannot ask for the service with its
    // notifications off.
    config.serviceEnabled = on;
    config.notificationsEnabled = on;
    return s->queuePlainRequest(toNumber(ServiceRequestKind::SmsServiceConfig), std::move(request), onSuccess,
                                successData, onException, exceptionData);
}

bool KivoService::queueSMSRegistrationRequest(bool on, ServiceCallback onSuccess, void* successData,
                                              ServiceCallback onException, void* exceptionData)
{
    KivoService* s = instance.get();
    if (!s)
        return false;
    auto request = std::make_unique<SimpleRequestType>();
    request->smsRegistration.emplace().registered = on;
    return s->queuePlainRequest(toNumber(ServiceRequestKind::SmsRegistration), std::move(request), onSuccess,
                                successData, onException, exceptionData);
}

bool KivoService::queueFindResourceRequest(std::string name, bool flag, ServiceCallback onSuccess, void* successData,
                                           ServiceCallback onException, void* exceptionData)
{
    KivoService* s = instance.get();
    // The session id is only tested, not copied into the request. The test is made once, at
    // queueing time, and is not repeated here if the session id changes before the batch leaves.
    if (!s || s->sessionId.empty())
        return false;
    auto request = std::make_unique<SimpleRequestType>();
    auto& find = request->findResource.emplace();
    find.name = std::move(name);
    find.exactMatch = flag;
    return s->queuePlainRequest(toNumber(ServiceRequestKind::FindResource), std::move(request), onSuccess,
                                successData, onException, exceptionData);
}

bool KivoService::queueBreakTimerConfigRequest(ServiceCallback onSuccess, void* successData,
                                               ServiceCallback onException, void* exceptionData)
{
    KivoService* s = instance.get();
    if (!s)
        return false;
    auto request = std::make_unique<SimpleRequestType>();
    // This kind has no fields to fill. Making the member present is what gives the request its
    // content.
    request->breakTimerConfig.emplace();
    return s->queuePlainRequest(toNumber(ServiceRequestKind::BreakTimer), std::move(request), onSuccess, successData,
                                onException, exceptionData);
}

// Needs no session id: with an empty one this request is still queued, where a find-resource
// request would be refused.
bool KivoService::queueEndSessionRequest(ServiceCallback onSuccess, void* successData, ServiceCallback onException,
                                         void* exceptionData)
{
    KivoService* s = instance.get();
    if (!s)
        return false;
    auto request = std::make_unique<SimpleRequestType>();
    request->endSession = "";
    return s->queuePlainRequest(toNumber(ServiceRequestKind::EndSession), std::move(request), onSuccess, successData,
                                onException, exceptionData);
}

bool KivoService::queueInteractionScheduleRequest(std::string channelId, int start, int window,
                                                  ServiceCallback onSuccess, void* successData,
                                                  ServiceCallback onException, void* exceptionData)
{
    KivoService* s = instance.get();
    if (!s || s->sessionId.empty())
        return false;
    auto request = std::make_unique<SimpleRequestType>();
    auto& schedule = request->interactionSchedule.emplace();
    // An empty channel id does not refuse the request. The field is left untouched and the
    // schedule is asked for with start, window and user id alone.
    if (!channelId.empty())
        schedule.channelId = std::move(channelId);
    schedule.start = start;
    schedule.window = window;
    schedule.userId = s->userId;
    // Fixed here, so callers have no way to choose options.
    schedule.options = 0;
    return s->queuePlainRequest(toNumber(ServiceRequestKind::InteractionSchedule), std::move(request), onSuccess,
                                successData, onException, exceptionData);
}

bool KivoService::queueWebPurchaseModelRequest(std::string text, ServiceCallback onSuccess, void* successData,
                                               ServiceCallback onException, void* exceptionData)
{
    KivoService* s = instance.get();
    if (!s || s->sessionId.empty())
        return false;
    auto request = std::make_unique<SimpleRequestType>();
    auto& model = request->webPurchaseModel.emplace();
    model.userId = s->userId;
    // Only one text is added per call, so a caller with several models queues one request for
    // each.
    KivoTalk::Object::arrayAddString(model.models, std::move(text));
    return s->queuePlainRequest(toNumber(ServiceRequestKind::WebPurchaseModel), std::move(request), onSuccess,
                                successData, onException, exceptionData);
}

bool KivoService::queueEnumSubscriptionsRequest(ServiceCallback onSuccess, void* successData,
                                                ServiceCallback onException, void* exceptionData)
{
    KivoService* s = instance.get();
    if (!s || s->sessionId.empty())
        return false;
    auto request = std::make_unique<SimpleRequestType>();
    // The user id is the only field, and it may be empty: the refusal test above looks at the
    // session id alone.
    request->enumSubscriptions.emplace().userId = s->userId;
    return s->queuePlainRequest(toNumber(ServiceRequestKind::EnumSubscriptions), std::move(request), onSuccess,
                                successData, onException, exceptionData);
}

bool KivoService::queueSubscribeRequest(std::string package, ServiceCallback onSuccess, void* successData,
                                        ServiceCallback onException, void* exceptionData)
{
    KivoService* s = instance.get();
    // The package name has to be tested before it is moved into the request below, as a moved-from
    // string no longer has a dependable value.
    if (!s || package.empty())
        return false;
    auto request = std::make_unique<SimpleRequestType>();
    auto& subscribe = request->subscribe.emplace();
    subscribe.userId = s->userId;
    subscribe.package = std::move(package);
    return s->queuePlainRequest(toNumber(ServiceRequestKind::Subscribe), std::move(request), onSuccess, successData,
                                onException, exceptionData);
}

// Mirrors queueSubscribeRequest but fills its own member under its own kind. It does not check
// whether the package was ever subscribed to.
bool KivoService::queueUnsubscribeRequest(std::string package, ServiceCallback onSuccess, void* successData,
                                          ServiceCallback onException, void* exceptionData)
{
    KivoService* s = instance.get();
    if (!s || package.empty())
        return false;
    auto request = std::make_unique<SimpleRequestType>();
    auto& unsubscribe = request->unsubscribe.emplace();
    unsubscribe.userId = s->userId;
    unsubscribe.package = std::move(package);
    return s->queuePlainRequest(toNumber(ServiceRequestKind::Unsubscribe), std::move(request), onSuccess,
                                successData, onException, exceptionData);
}

bool KivoService::queueUpgradeRequest(ServiceCallback onSuccess, void* successData, ServiceCallback onException,
                                      void* exceptionData)
{
    KivoService* s = instance.get();
    if (!s)
        return false;
    auto request = std::make_unique<SimpleRequestType>();
    // Read from the property store, not from the client's version member, so a value given to
    // setVersion does not show up in this request.
    request->upgrade.emplace().version = PropertyManager::getProperty("VERSION");
    return s->queuePlainRequest(toNumber(ServiceRequestKind::Upgrade), std::move(request), onSuccess, successData,
                                onException, exceptionData);
}

// The size is split around the orientation flag: the arguments 7, 320, true, 240, 16 give
// graphicsId 7, width 320, landscape true, height 240 and colorDepth 16. The landscape flag is
// only passed on; it does not swap width and height here.
bool KivoService::queueGraphicsStreamRequest(int a, int b, bool c, int d, int e, ServiceCallback onSuccess,
                                             void* successData, ServiceCallback onException, void* exceptionData)
{
    KivoService* s = instance.get();
    if (!s)
        return false;
    auto request = std::make_unique<SimpleRequestType>();
    auto& graphics = request->graphicsStream.emplace();
    graphics.graphicsId = a;
    graphics.userId = s->userId;
    graphics.width = b;
    graphics.landscape = c;
    graphics.height = d;
    graphics.colorDepth = e;
    return s->queuePlainRequest(toNumber(ServiceRequestKind::Graphics), std::move(request), onSuccess, successData,
                                onException, exceptionData);
}

bool KivoService::queueInteractionRequest(int channelId, const char* artist, const char* album, const char* title,
                                          const char* fileFormat, const char* bitRate, ServiceCallback onSuccess,
                                          void* successData, ServiceCallback onException, void* exceptionData)
{
    KivoService* s = instance.get();
    if (!s)
        return false;
    auto request = std::make_unique<SimpleRequestType>();
    // The query sits inside the interaction, so both levels have to be made present before any
    // field can be set.
    auto& query = request->interaction.emplace().query.emplace();
    query.channelId = channelId;
    query.userId = s->userId;
    // The song is made present even when all five texts are null; the request then carries a song
    // without details, not a query without a song.
    auto& song = query.song.emplace();
    // Each text is copied into the request here, so the caller's buffers need to last only until
    // this function returns.
    song.artist = textOrNone(artist);
    song.album = textOrNone(album);
    song.title = textOrNone(title);
    song.fileFormat = textOrNone(fileFormat);
    song.bitRate = textOrNone(bitRate);
    return s->queuePlainRequest(toNumber(ServiceRequestKind::Interaction), std::move(request), onSuccess, successData,
                                onException, exceptionData);
}
