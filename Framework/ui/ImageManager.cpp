/*
 * Decodes PNG pictures into bitmaps and caches them in three stores: skin pictures by type index,
 * icons by id, and guide cells by kind and width. The static getters forward to the single manager
 * and return null without one, so init comes first; loading a skin picture or making a guide cell
 * also needs setDC. A guide cell is built from a skin picture, so asking for one may load that
 * picture too. Skin pictures go out as new images sharing the cached bitmap, while icons and cells
 * are pointers the manager keeps.
 */
#include "Framework/ui/ImageManager.h"

#include "skins/Skin.h"

#include <string>

std::unique_ptr<ImageManager> ImageManager::manager;

namespace {
// Fills row y of the result with the source's pixel (0, y): a first column of A, B, C and width 4
// give the rows AAAA, BBBB, CCCC. The source needs at least one column, so guideCell turns away an
// empty picture before calling this.
plat::Picture columnRepeated(const plat::Surface& source, int width)
{
    plat::Surface cell(width, source.height());
    for (int y = 0; y < source.height(); ++y) {
        const std::uint32_t p = source.pixel(0, y);
        std::uint32_t* row = cell.row(y);
        std::fill(row, row + width, p);
    }
    return plat::Picture(std::move(cell));
}

// A bitmap holding the PNG's picture; null when the bytes do not decode.
std::unique_ptr<Bitmap> decodeBitmap(std::span<const std::uint8_t> bytes, plat::PngAlpha alpha,
                                     const plat::PngLimits& limits)
{
    auto picture = plat::decodePng(bytes, alpha, limits);
    if (!picture)
        return nullptr;
    auto bitmap = std::make_unique<Bitmap>();
    // The size is read before the picture is moved into the bitmap.
    bitmap->width = picture->width();
    bitmap->height = picture->height();
    bitmap->image = std::move(*picture);
    return bitmap;
}
} // namespace

bool ImageManager::init()
{
    return init(Skin::getMap(), Skin::getInstance());
}

bool ImageManager::init(const ImageMap* table, const ResourceModule* module)
{
    // The arguments of a later call are ignored: the first table and module stay until cleanup.
    if (manager)
        return true;
    manager.reset(new ImageManager());
    manager->skinInstance = module;
    manager->imageMap = table;
    // The manager exists even when this is false: skin pictures then come back null, but icons,
    // which need neither table nor module, still work.
    return table != nullptr && module != nullptr;
}

void ImageManager::setDC(plat::DrawContext* dc)
{
    if (manager)
        manager->dc = dc;
}

void ImageManager::cleanup()
{
    // Icons and cells are freed here, so pointers to them end; a skin bitmap lives on while an
    // Image outside still shares it.
    manager.reset();
}

std::unique_ptr<Image> ImageManager::getImage(ImageType type)
{
    return manager ? manager->get(type) : nullptr;
}

Image* ImageManager::getIcon(int iconId)
{
    return manager ? manager->findIcon(iconId) : nullptr;
}

Image* ImageManager::addIcon(int iconId, const std::uint8_t* bytes, int length)
{
    // The sign is checked before the cast below, which would turn a negative length into a huge
    // size.
    if (!manager || !bytes || length <= 0)
        return nullptr;
    return manager->add(iconId, {bytes, static_cast<std::size_t>(length)});
}

Image* ImageManager::getGuideCell(int width, CellType kind)
{
    return manager ? manager->guideCell(width, kind) : nullptr;
}

ImageType ImageManager::cellSource(CellType kind)
{
    switch (kind) {
    case CellType::Normal:
        return ImageType::guideSlice;
    case CellType::Premium:
        return ImageType::guideSlicePremium;
    case CellType::Highlight:
        return ImageType::guideSliceHl;
    case CellType::PremiumHighlight:
        return ImageType::guideSlicePremiumHl;
    case CellType::Interactive:
        return ImageType::guideSliceInteractive;
    }
    return ImageType::icon;
}

std::unique_ptr<Image> ImageManager::get(ImageType type)
{
    const int t = static_cast<int>(type);
    // t indexes both skinBitmaps and the table, so a value outside 0 to 102 must stop here.
    if (t < 0 || t >= count)
        return nullptr;
    // A cached picture needs no module, context or table; those are checked for a first load
    // alone.
    if (skinBitmaps[t])
        return std::make_unique<Image>(skinBitmaps[t]);
    if (!skinInstance || !dc || !imageMap)
        return nullptr;
    const ImageMap& record = imageMap[t];
    if (record.alpha && record.resourceKind != ImageMap::pngResource)
        return nullptr;
    // Platform bitmap resources are not carried by this skin: only PNG records load.
    if (record.resourceKind != ImageMap::pngResource)
        return nullptr;
    std::shared_ptr<Bitmap> bitmap = getPNG(type);
    if (!bitmap)
        return nullptr;
    return std::make_unique<Image>(std::move(bitmap));
}

// Relies on get having checked the type's range, the table and the module. A failed load stores
// nothing, so the next request tries again.
std::shared_ptr<Bitmap> ImageManager::getPNG(ImageType type)
{
    const int t = static_cast<int>(type);
    const ImageMap& record = imageMap[t];
    if (record.resourceId == 0)
        return nullptr;
    const std::span<const std::uint8_t> bytes = skinInstance->find(Skin::resourceType, record.resourceId);
    if (bytes.empty())
        return nullptr;
    std::unique_ptr<Bitmap> bitmap;
    // An alpha record keeps the PNG's transparency; the others are flattened over black by decode.
    if (record.alpha) {
        auto picture = plat::decodePng(bytes, plat::PngAlpha::Keep, plat::PngLimits::trusted());
        if (!picture)
            return nullptr;
        bitmap = std::make_unique<Bitmap>();
        bitmap->width = picture->width();
        bitmap->height = picture->height();
        bitmap->image = std::move(*picture);
    } else {
        bitmap = decode(bytes, plat::PngLimits::trusted());
        if (!bitmap)
            return nullptr;
    }
    bitmap->imageType = record.type;
    bitmap->resourceKind = record.resourceKind;
    bitmap->name = record.name;
    bitmap->resourceId = record.resourceId;
    bitmap->alpha = record.alpha;
    bitmap->colorKeyed = record.colorKeyed;
    bitmap->colorKey = record.colorKey;
    bitmap->tag = t;
    // Stored after the record's fields are filled in, because images made for this type from now
    // on share this one bitmap.
    skinBitmaps[t] = std::move(bitmap);
    return skinBitmaps[t];
}

std::unique_ptr<Bitmap> ImageManager::decode(std::span<const std::uint8_t> bytes, const plat::PngLimits& limits)
{
    if (bytes.empty())
        return nullptr;
    return decodeBitmap(bytes, plat::PngAlpha::OverBlack, limits);
}

Image* ImageManager::add(int iconId, std::span<const std::uint8_t> bytes)
{
    // Decoded first: bytes that do not decode leave an existing icon as it was.
    auto bitmap = decodeBitmap(bytes, plat::PngAlpha::Keep, plat::PngLimits::outside());
    if (!bitmap)
        return nullptr;
    // Icons have no table record, so the fields are set here: icon 7 is named icon7 and tagged
    // kIconTagBase + 7.
    bitmap->imageType = ImageType::icon;
    bitmap->resourceKind = ImageMap::pngResource;
    bitmap->alpha = true;
    bitmap->name = "icon" + std::to_string(iconId);
    bitmap->tag = Bitmap::kIconTagBase + iconId;

    // A known id keeps its Image object and just exchanges the bitmap, so pointers from getIcon
    // stay valid; a pointer to the old bitmap does not.
    auto& slot = icons[iconId];
    if (!slot)
        slot = std::make_unique<Image>();
    slot->setOwnedBitmap(std::move(bitmap));
    return slot.get();
}

Image* ImageManager::findIcon(int iconId)
{
    auto it = icons.find(iconId);
    return it == icons.end() ? nullptr : it->second.get();
}

Image* ImageManager::findCell(int width, CellType kind)
{
    const int k = static_cast<int>(kind);
    if (k < 0 || k >= kCellKinds)
        return nullptr;
    auto it = cells[k].find(width);
    return it == cells[k].end() ? nullptr : it->second.get();
}

Image* ImageManager::guideCell(int width, CellType kind)
{
    if (width <= 0)
        return nullptr;
    if (Image* existing = findCell(width, kind))
        return existing;
    // findCell returns null for an unknown kind as well as for a cell not made yet, so the kind is
    // checked again before it serves as an index.
    const int k = static_cast<int>(kind);
    if (k < 0 || k >= kCellKinds || !dc)
        return nullptr;
    const ImageType sourceType = cellSource(kind);
    const int s = static_cast<int>(sourceType);
    // get is called here to fill skinBitmaps[s]; the image it returns is dropped at once, and the
    // cache keeps the bitmap.
    if (!skinBitmaps[s] && !get(sourceType))
        return nullptr;
    const Bitmap& source = *skinBitmaps[s];
    if (source.image.empty())
        return nullptr;

    auto bitmap = std::make_unique<Bitmap>();
    bitmap->image = columnRepeated(source.image.pixels(), width);
    bitmap->width = width;
    bitmap->height = source.height;
    bitmap->resourceKind = 0;
    bitmap->imageType = sourceType;
    bitmap->name = source.name;
    bitmap->tag = s;
    auto image = std::make_unique<Image>();
    image->setOwnedBitmap(std::move(bitmap));
    // Taken before the move into the map, which leaves image null.
    Image* made = image.get();
    cells[k][width] = std::move(image);
    return made;
}

// Ends the pointers given out for icons and cells; the skin bitmaps stay cached.
void ImageManager::clear()
{
    icons.clear();
    for (auto& kindCells : cells)
        kindCells.clear();
}
