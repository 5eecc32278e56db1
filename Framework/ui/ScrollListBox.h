#pragma once

#include "Framework/ui/HorizontalPlacement.h"
#include "Framework/ui/ListBoxItem.h"
#include "Framework/ui/ScrollableEx.h"
#include "Framework/ui/VerticalPlacement.h"

#include <cstdint>
#include <string>

class ListBox;

// A skinned scroller over an inner list box, made by create() in the parent
// container under the fixed name "listbox". The inner list holds every row;
// the scroller moves it a row pitch per step and keeps the highlighted row
// (the row memo, counted from the first row) in view.
class ScrollListBox : public ScrollableEx {
public:
    ScrollListBox() { kind = KivoControlType::ScrollListBox; }

    bool create() override;
    // Sizes the scroller to whole rows and lays out the bar when the rows do not fit.
    bool setUpControl() override;

    bool setTextColor(unsigned char red, unsigned char green, unsigned char blue);
    bool setHlTextColor(unsigned char red, unsigned char green, unsigned char blue);
    bool setHlImage(ImageType type);
    bool setPlacement(VerticalPlacement v, HorizontalPlacement h);
    bool setFont(const std::string& face, int size, int flags);
    bool addItem(const std::string& text, ListBoxAction action, std::intptr_t p1, std::intptr_t p2);
    void deleteAllItems();
    ListBoxItem* getCurrentItem() const;
    void setVerticalSpace(int pixels);
    void setVerticalPadding(int pixels);
    int getVerticalSpace() const { return verticalSpace; }
    int getVerticalPadding() const { return verticalPadding; }
    // Whole rows in the scroller's height; 0 without a list.
    int getViewableItems();
    void setHighlightIndex(int i);
    // -2 without a list.
    int getHighlightIndex() const;
    // The scroller less the bar area on the right, edges included.
    bool isInBounds(int px, int py) const;
    int getVStepCount() const { return step; }
    void up();
    void down();

    ListBox* getListBox() const { return listBox; }
    int getRowMemo() const { return rowMemo; }

private:
    ListBox* listBox = nullptr; // the container's
    int verticalSpace = 0;
    int verticalPadding = 0;
};
