#pragma once

#include "Framework/ui/Bitmap.h"
#include "Framework/ui/CellType.h"
#include "Framework/ui/Image.h"
#include "platform/gfx/PngDecoder.h"
#include "skins/ImageMap.h"
#include "skins/ImageType.h"
#include "skins/ResourceModule.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>

namespace plat {
class DrawContext;
}

// The one keeper of decoded pictures: the skin's pictures by ImageType
// (decoded once, on first use, and shared by every Image made from them),
// the channel icons by id, and the guide cell backgrounds by width and kind.
// It owns every bitmap, icon image and cell image until cleanup. UI thread only.
class ImageManager {
public:
    static constexpr int kSkinCount = 103;
    static constexpr int kCellKinds = 5;

    // True at once when the manager exists; otherwise makes it over the skin
    // library's table and module, true when both are there.
    static bool init();
    // The same over another table of kSkinCount records and its module (tests).
    static bool init(const ImageMap* table, const ResourceModule* module);
    // The window's context; nothing is loaded before it is set.
    static void setDC(plat::DrawContext* dc);
    static void cleanup();
    static bool exists() { return manager != nullptr; }

    // The icon image of `iconId` (the manager's: callers neither delete it
    // nor keep its position), or null.
    static Image* getIcon(int iconId);
    // Decodes `length` bytes of a PNG from outside (bounded in size and
    // dimensions) as icon `iconId`. The existing image of that id is kept and
    // takes the new picture only when the bytes decode; null when they do not
    // (an existing image then keeps its old picture). The bytes are not kept.
    static Image* addIcon(int iconId, const std::uint8_t* bytes, int length);
    // The background of a guide cell of `width` and `kind`: the first column
    // of the kind's slice picture repeated across the width. The manager's.
    static Image* getGuideCell(int width, CellType kind);

    // The skin picture whose first column makes a kind's cells.
    static ImageType cellSource(CellType kind);

private:
    friend class Control;

    ImageManager() = default;

    // A new image sharing the cached picture of `type`; the caller owns it.
    static std::unique_ptr<Image> getImage(ImageType type);

    std::unique_ptr<Image> get(ImageType type);
    std::shared_ptr<Bitmap> getPNG(ImageType type);
    // Composited once over black: every pixel opaque.
    std::unique_ptr<Bitmap> decode(std::span<const std::uint8_t> bytes, const plat::PngLimits& limits);
    Image* add(int iconId, std::span<const std::uint8_t> bytes);
    Image* findIcon(int iconId);
    Image* findCell(int width, CellType kind);
    Image* guideCell(int width, CellType kind);
    void clear();

    std::array<std::shared_ptr<Bitmap>, kSkinCount> skinBitmaps;
    int count = kSkinCount;
    const ImageMap* imageMap = nullptr; // the skin library's table, read in place
    std::map<int, std::unique_ptr<Image>> icons;
    std::array<std::map<int, std::unique_ptr<Image>>, kCellKinds> cells;
    const ResourceModule* skinInstance = nullptr; // not owned
    plat::DrawContext* dc = nullptr;               // not owned: the window's

    static std::unique_ptr<ImageManager> manager;
};
