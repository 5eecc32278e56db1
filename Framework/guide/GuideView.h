#pragma once

#include "Framework/guide/GridGeometry.h"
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
// A drawing first brings the view and the guide in line and lays the frame
// out (syncWithGuide: the jump, the time grid and cursor, program-data and
// icon requests, the highlighted cell, the description); only then is it
// drawn (draw), which changes nothing in the guide. UI thread only.
class GuideView : public Control, public GridGeometry {
public:
    static constexpr int kHalfHour = 1800;
    static constexpr int kDay = 86400; // the cursor and pages stay within a day ahead
    static constexpr long kDigitMs = 2000;

    GuideView();

    bool create() override;
    long render(DrawContext* dc, unsigned long bits) override;
    void clear() {}

    // ---- Geometry (set once per layout after create; the grid's own setters
    // are GridGeometry's)
    bool setChannelWidth(int width);
    bool setDescriptionDimensions(int width, int height, int yOffset);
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
    int getTypedNumber() const { return typedNumber; }
    bool needsProgramCheck() const { return changedSinceCheck; }
    int getSelectedCellEnd() const { return selectedCellEnd; }
    int getPreviousCellStart() const { return previousCellStart; }

private:
    // One drawing, laid out before anything is drawn. Texts point into the
    // guide, which nothing changes between the layout and the drawing (both
    // happen within one render).
    struct Piece {
        enum class Kind { Cell, OpeningDivider, ClosingDivider };
        Kind kind = Kind::Cell;
        int x = 0;     // screen
        int width = 0; // cells only; above 0
        const std::string* text = nullptr; // cells only
        CellType type = CellType::Normal;
    };
    struct Row {
        GuideChannel* entry = nullptr; // none for a row without entry
        std::vector<Piece> pieces;
        Image* icon = nullptr; // none: no icon; only rows with an entry
        bool failed = false;   // a missing entry or program: the drawing ends here with -1
    };
    struct Frame {
        GuideLineup* lineup = nullptr;
        int lineupId = 0;
        std::vector<Row> rows; // ends at a failed row
        std::string description;
        long retryIn = 0; // ms until a failed item may be asked for again; 0 for none
    };

    Frame syncWithGuide();
    long draw(DrawContext* dc, const Frame& frame);
    // Lays out row r (screen x0): its cells and dividers, classifying each
    // cell (getCellType keeps the highlighted one). False for a missing program.
    bool layoutRow(GuideChannel* entry, const std::vector<GuideProgram*>* programs, int x0, int r, Row& row);
    Image* resolveIcon(GuideChannel* entry, Frame& frame);
    long renderRow(DrawContext* dc, const Row& row, int y0);
    long renderCell(DrawContext* dc, int x, int y, int width, const std::string& text, CellType type);
    bool renderDivider(DrawContext* dc, CellType type, int x, int y, bool closing);
    long drawIcon(DrawContext* dc, Image* icon, int ax, int ay, int r);
    CellType getCellType(GuideChannel* entry, GuideProgram* program, int r, int cellStart, int cellEnd);
    bool selectFolder(int lineupId);
    Image* skinImage(Image*& slot, ImageType type, const char* name);
    // Places a child of the parent container at screen position (ax, ay).
    void place(Control* child, int ax, int ay);
    int pixels(long long seconds) const;
    int gridLength() const { return columns * kHalfHour; }
    // Asks for a drawing within `ms` (when positive): an item shown that
    // failed may be asked for again then.
    static void wantRetryFrame(Frame& frame, long ms);

    // The highlighted entry and program, found again in the current lineup.
    GuideChannel* findHighlightedEntry();
    GuideProgram* findHighlightedProgram(GuideChannel* entry);
    // The current lineup and its view record; either may be null.
    GuideLineup* currentLineup();
    GuideLineupView* currentView();
    // Starts a row move: fetches the view and returns the channel count, or
    // kNoLineup (the move fails) or kNoGrid (nothing laid out to move yet).
    static constexpr int kNoLineup = -2, kNoGrid = -1;
    int startMove();

    int typedNumber = -1;
    long lastDigitTime = 0;
    int selectedCellEnd = -1;
    int previousCellStart = -1;
    int lastCellStart = -1;
    int now = -1;
    int gridStart = -1;
    int channelWidth = 0;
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
};
