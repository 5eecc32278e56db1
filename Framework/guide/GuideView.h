#pragma once

#include "Framework/ui/CellType.h"
#include "Framework/ui/Control.h"

#include <array>
#include <string>
#include <vector>

class GuideChannel;
class GuideLineup;
struct GuideLineupView;
struct GuideProgram;
class Image;
class TextBox;
enum class ImageType : std::int32_t;

// The guide grid: the guide's current lineup, one row per entry (number box,
// icon, program cells over 30-minute columns), a header of time labels, a
// breadcrumb line, a description box and a frame. Its text boxes and images
// live in the parent container, which owns them; the view keeps references.
// Positions are relative to the view unless said; times are epoch seconds.
// UI thread only.
class GuideView : public Control {
public:
    static constexpr int kIconRows = 6;
    static constexpr int kHalfHour = 1800;
    static constexpr int kDay = 86400; // the cursor and pages stay within a day ahead
    static constexpr long kDigitMs = 2000;

    GuideView();

    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void clear() {}

    // ---- Geometry (set once per layout after create)
    bool setGridSize(int columns, int rows);
    bool setRowDimensions(int x, int y, int width, int height);
    bool setHeaderDimensions(int y, int height);
    bool setBreadcrumbDimensions(int y, int height);
    bool setChannelWidth(int width);
    bool setIconDimensions(int width, int height);
    bool setIconOffsets(int o0, int o1, int o2, int o3, int o4, int o5);
    bool setDescriptionDimensions(int width, int height, int yOffset);
    bool setUpArrowDimensions(int x, int y, int w, int h);
    bool setDownArrowDimensions(int x, int y, int w, int h);
    bool setLeftArrowDimensions(int x, int y, int w, int h);
    bool setRightArrowDimensions(int x, int y, int w, int h);
    // left, left alpha, right, right alpha, top, top alpha, bottom, bottom alpha
    bool setFrame(ImageType left, ImageType leftAlpha, ImageType right, ImageType rightAlpha, ImageType top,
                  ImageType topAlpha, ImageType bottom, ImageType bottomAlpha);
    bool setBrand(ImageType type, int x, int y);
    void setMini(bool on) { mini = on; }
    bool isMini() const { return mini; }
    bool setLineup(int lineupId);

    // ---- Navigation and selection
    bool down(int n);
    bool up(int n);
    bool right();
    bool left();
    bool pageRight();
    bool pageLeft();
    bool back();
    bool select();
    bool addChannelInput(int digit);
    // Screen coordinates.
    bool checkArrows(int x, int y);
    bool checkCells(int x, int y);
    bool highlightCurrentChannel();
    bool isSubscribedChannel();

    std::string getDescription();

    int getGridStart() const { return gridStart; }
    int getColumns() const { return columns; }
    int getRows() const { return rows; }
    int getTypedNumber() const { return typedNumber; }
    bool needsProgramCheck() const { return changedSinceCheck; }
    int getSelectedCellEnd() const { return selectedCellEnd; }
    int getPreviousCellStart() const { return previousCellStart; }

private:
    struct TapRect {
        int x = 0, y = 0, w = 0, h = 0;
        bool hit(int px, int py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
    };

    long renderRow(GuideChannel* entry, const std::vector<GuideProgram*>* programs, int x, int y, int r);
    long renderCell(int x, int y, int width, const std::string& text, CellType type);
    bool renderDivider(CellType type, int x, int y, bool closing);
    CellType getCellType(GuideChannel* entry, GuideProgram* program, int r, int cellStart, int cellEnd);
    bool selectFolder(int lineupId);
    long drawIcon(GuideChannel* entry, int ax, int ay, int r);
    Image* skinImage(Image*& slot, ImageType type, const char* name);
    // Places a child of the parent container at screen position (ax, ay).
    void place(Control* child, int ax, int ay);
    int pixels(long long seconds) const;
    int gridLength() const { return columns * kHalfHour; }
    // Asks for a drawing within `ms` (when positive): an item shown that
    // failed may be asked for again then.
    void wantRetryFrame(long ms);

    // The highlighted entry and program, found again in the current lineup.
    GuideChannel* findHighlightedEntry();
    GuideProgram* findHighlightedProgram(GuideChannel* entry);
    // The current lineup and its view record; either may be null.
    GuideLineup* currentLineup();
    GuideLineupView* currentView();

    int typedNumber = -1;
    long lastDigitTime = 0;
    int rows = -1;
    int selectedCellEnd = -1;
    int previousCellStart = -1;
    int lastCellStart = -1;
    int now = -1;
    int gridStart = -1;
    int columns = 2;
    int rowHeight = -1;
    int programWidth = 0;
    int rowX = 0, rowY = 0;
    int headerY = 0, headerHeight = 0;
    int breadcrumbY = 0, breadcrumbHeight = 0;
    int channelWidth = 0;
    std::array<int, kIconRows> iconOffsets{};
    int iconWidth = 0, iconHeight = 0;
    TapRect upArrow, downArrow, leftArrow, rightArrow;
    int brandX = 0, brandY = 0;

    // The highlight by identity: lineup, entry id and program start (-1 for a
    // cell without program); never a pointer kept across guide changes.
    int highlightedLineupId = -1;
    int highlightedEntryId = -1;
    int highlightedEntryIndex = -1;
    int highlightedProgramStart = -1;
    bool highlightSet = false;
    GuideLineupView* view = nullptr; // the guide's, fetched at every drawing and move

    // All owned by the parent container.
    Image* iconBack = nullptr;
    Image* iconFolder = nullptr;
    Image* iconClip = nullptr;
    Image* iconGeneric = nullptr;
    std::array<Image*, 6> dividers{}; // dark blue, light blue, dark grey, light grey, dark purple, light purple
    Image* frameTop = nullptr;
    Image* frameBottom = nullptr;
    Image* frameLeft = nullptr;
    Image* frameRight = nullptr;
    Image* frameBrand = nullptr;
    Image* frameTopAlpha = nullptr;
    Image* frameBottomAlpha = nullptr;
    Image* frameLeftAlpha = nullptr;
    Image* frameRightAlpha = nullptr;
    TextBox* channelNumber = nullptr;
    TextBox* timeSlot = nullptr;
    TextBox* amPm = nullptr;
    TextBox* cellText = nullptr;
    TextBox* cellHlText = nullptr;
    TextBox* description = nullptr;
    TextBox* breadcrumbs = nullptr;

    bool mini = false;
    bool hasSchedules = false;
    bool changedSinceCheck = true;
    bool lineupPresent = false;
    DrawContext* drawDC = nullptr; // during render only
    long retryFrame = 0; // during render: ms until a failed item may be asked again
};
