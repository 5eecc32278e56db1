/*
 * Looks an icon up in the image manager's memory, then in the two cache files, and last queues a
 * service request. While a request is on its way get returns null; the success handler later puts
 * the picture in memory, writes it to disk and posts a render so that the next drawing finds it.
 * RequestMarks carries the state between these calls: an id is marked as asked before it is
 * queued, and must afterwards be cleared or marked failed, or get would keep returning null for
 * it.
 */
#include "Framework/guide/IconManager.h"

#include "Framework/base/Utils.h"
#include "Framework/events/CallbackData.h"
#include "Framework/events/Events.h"
#include "Framework/guide/Guide.h"
#include "Framework/guide/GuideCacheFile.h"
#include "Framework/service/KivoService.h"
#include "Framework/ui/ImageManager.h"
#include "bindings/KivoTalk/SimpleRequestType.h"
#include "bindings/KivoTalk/SimpleResponseType.h"

#include <climits>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

std::unique_ptr<IconManager> IconManager::instance;

namespace {
// Icon 42 maps to icons/i42 for the picture and icons/iv42 for its version. On false there is no
// cache folder and the paths are not set.
bool iconFiles(int iconId, fs::path& image, fs::path& version)
{
    fs::path cache;
    if (!GuideCacheFile::cacheFolder(cache))
        return false;
    image = cache / "icons" / ("i" + std::to_string(iconId));
    version = cache / "icons" / ("iv" + std::to_string(iconId));
    return true;
}

// The icon id of the request a callback record carries ("id.version"); -1 for none.
int askedIconId(const CallbackData& record)
{
    const auto* request = dynamic_cast<const KivoTalk::SimpleRequestType*>(record.request.get());
    const KivoTalk::IconRequestType* icon = request ? request->icon.get() : nullptr;
    if (!icon || !icon->iconSpec || icon->iconSpec->empty())
        return -1;
    // atoi stops at the dot, so "42.3" gives 42.
    return std::atoi(icon->iconSpec->c_str());
}
} // namespace

// A repeated call keeps the existing instance with its request marks and still returns true.
bool IconManager::init()
{
    if (!instance)
        instance.reset(new IconManager());
    return true;
}

// The request marks go with the instance, so an answer that arrives afterwards is dropped without
// being stored.
void IconManager::cleanup() { instance.reset(); }

Image* IconManager::getIcon(int iconId, bool request) { return instance ? instance->get(iconId, request) : nullptr; }

Image* IconManager::get(int iconId, bool request)
{
    if (Image* image = ImageManager::getIcon(iconId))
        return image;
    // Tested before the disk, so drawings made during a request do not read the cache files each
    // time.
    if (findIconRequest(iconId))
        return nullptr;
    int version = 0;
    if (Image* image = checkCache(iconId, version))
        return image;
    // Without `request` the lookup ends here, after memory and disk. mayAsk also holds back an id
    // whose last request failed less than kRetryMs ago.
    if (!request || !iconRequests.mayAsk(iconId, Utils::getTime()))
        return nullptr;
    // Must come before failIconRequest below: asked erases the failure time, so the other order
    // would lose the wait and leave the id in flight.
    iconRequests.asked(iconId);
    const std::string spec = std::to_string(iconId) + "." + std::to_string(version);
    // The handlers reach the manager through `instance`, not through the pointer passed here, so a
    // late answer does not touch a destroyed manager.
    if (!KivoService::queueIconRequest(spec, onIconResponseSuccess, this, onIconResponseException, this))
        failIconRequest(iconId);
    return nullptr;
}

void IconManager::failIconRequest(int iconId) { iconRequests.failed(iconId, Utils::getTime()); }

long IconManager::retryIn(int iconId) { return instance ? instance->iconRequests.retryIn(iconId, Utils::getTime()) : 0; }

Image* IconManager::checkCache(int iconId, int& version)
{
    fs::path imageFile;
    fs::path versionFile;
    if (!iconFiles(iconId, imageFile, versionFile))
        return nullptr;
    const std::optional<std::string> bytes = GuideCacheFile::read(imageFile);
    if (!bytes)
        return nullptr;
    Image* image = ImageManager::addIcon(iconId, reinterpret_cast<const std::uint8_t*>(bytes->data()),
                                         static_cast<int>(bytes->size()));
    if (!image) {
        // A spoilt file: forget it and its version, so the icon is asked for afresh.
        GuideCacheFile::remove(imageFile);
        GuideCacheFile::remove(versionFile);
        version = 0;
        return nullptr;
    }
    const std::optional<std::string> versionText = GuideCacheFile::read(versionFile);
    if (!versionText)
        return nullptr;
    version = GuideCacheFile::number(*versionText);
    return image;
}

bool IconManager::cacheIcon(int iconId, const std::uint8_t* bytes, int length, int version)
{
    fs::path imageFile;
    fs::path versionFile;
    if (!bytes || length <= 0 || !iconFiles(iconId, imageFile, versionFile))
        return false;
    // The version is written only after the picture was written; a failure of either gives false.
    return GuideCacheFile::write(imageFile, std::string_view(reinterpret_cast<const char*>(bytes),
                                                             static_cast<std::size_t>(length))) &&
           GuideCacheFile::write(versionFile, std::to_string(version));
}

void IconManager::onIconResponseSuccess(void* callbackData)
{
    std::unique_ptr<CallbackData> record = CallbackData::adopt(callbackData);
    const auto* response = dynamic_cast<const KivoTalk::SimpleResponseType*>(record->response.get());
    const KivoTalk::IconResponseType* answer = response ? response->icon.get() : nullptr;
    if (instance && answer) {
        for (int i = 0; i < KivoTalk::Object::arrayGetLength(answer->icons); ++i) {
            const KivoTalk::IconType* icon = KivoTalk::Object::arrayGetDataObject(answer->icons, i);
            const KivoTalk::ByteArray* content = icon ? icon->getContent() : nullptr;
            // addIcon takes an int length, hence the upper bound. A skipped entry leaves its
            // request in flight, to be settled after the loop.
            if (!content || content->getLength() < 1 || content->getLength() > INT_MAX || !icon->iconId)
                continue;
            const int id = *icon->iconId;
            // Only icons this run asked for are taken.
            if (!instance->findIconRequest(id))
                continue;
            const int length = static_cast<int>(content->getLength());
            Image* image = ImageManager::addIcon(id, content->getBytes(), length);
            if (image) {
                // Only a picture that decodes is kept on disk.
                instance->cacheIcon(id, content->getBytes(), length, icon->version.value_or(0));
                instance->clearIconRequest(id);
            } else {
                instance->failIconRequest(id);
            }
        }
    }
    // The icon asked for and left out of the answer is asked again later.
    if (instance) {
        // Ids answered with a picture are cleared by now and undecodable ones are marked failed,
        // so this catches an id still in flight, also when the answer had another type. If 42 was
        // asked and the list came back empty, 42 becomes failed and may be asked again after 5000
        // ms.
        const int asked = askedIconId(*record);
        if (asked >= 0 && instance->findIconRequest(asked))
            instance->failIconRequest(asked);
    }
    record.reset();
    if (Guide::shouldRender())
        Events::postEvent(KivoEvent::Render);
}

void IconManager::onIconResponseException(void* callbackData)
{
    std::unique_ptr<CallbackData> record = CallbackData::adopt(callbackData);
    const int asked = askedIconId(*record);
    // A request that is no longer in flight is left alone, so its wait is not started anew.
    if (instance && asked >= 0 && instance->findIconRequest(asked))
        instance->failIconRequest(asked);
}
