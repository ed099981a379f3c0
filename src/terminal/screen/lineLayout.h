#ifndef INFIX_CALC_TERMINAL_SCREEN_LINE_LAYOUT_H
#define INFIX_CALC_TERMINAL_SCREEN_LINE_LAYOUT_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/screen/attributes.h"

// A place on the rows of the line being edited: the row counted from the
// line's first, the column from the left edge, both from 0.
struct Place {
    int row = 0;
    int column = 0;
};

bool operator==(const Place& a, const Place& b);
bool operator!=(const Place& a, const Place& b);

// The walk of a terminal with autowrap over rows `columns` wide, one cell
// after another: a cell that fills its row puts the cursor in the pending
// wrap, which the next character takes to the start of the next row, and a
// double-width character that does not fit in what is left of a row
// begins the next one. The layout and the reflow after a change of width
// both walk so.
class RowWalk {
public:
    explicit RowWalk(int columns) : columns_(columns) {}

    // Where the next cell goes, unless it does not fit there.
    [[nodiscard]] Place at() const {
        return at_;
    }

    // Whether a cell `width` wide fits in what is left of the row: it does
    // at a row's start, however wide.
    [[nodiscard]] bool fits(int width) const {
        return at_.column == 0 || at_.column + width <= columns_;
    }

    // Goes to the start of the next row.
    void nextRow() {
        ++at_.row;
        at_.column = 0;
    }

    // A cell `width` wide where the walk is (fits() or not); where it went.
    Place put(int width) {
        const Place place = at_;
        at_.column += width;
        filled_ = at_.column >= columns_;
        if (filled_) {
            nextRow();
        }
        return place;
    }

    // A cell `width` wide where it fits: at the start of the next row where
    // it does not fit in this one.
    Place putWhereItFits(int width) {
        if (!fits(width)) {
            nextRow();
        }
        return put(width);
    }

    // The end of a line: the next begins at the start of a row of its own,
    // the one the pending wrap went to where the last cell filled its row.
    // An empty line has a row of its own, even at a row's start.
    void endLine(bool emptyLine) {
        if (at_.column > 0 || emptyLine) {
            nextRow();
        }
        filled_ = false;
    }

    // A newline of the text walked: the line it ends is empty where no cell
    // came since the last one.
    void newline() {
        endLine(!filled_);
    }

    // Where a cursor after the last cell is: in the pending wrap after the
    // last column of the row that cell filled, else where the next cell
    // goes.
    [[nodiscard]] Place afterLastCell() const {
        return filled_ ? Place{at_.row - 1, columns_} : at_;
    }

private:
    int columns_;
    Place at_;
    // The last cell filled its row, and `at_` is the start of the next.
    bool filled_ = false;
};

// One cell of the line as the editor writes it: a character that the
// terminal can show, one of the characters that stand for one it cannot (^C, \U+DCE9),
// a space of a tab, or the space that fills the end of a row where a
// double-width character did not fit. Marks that combine with the character
// before them are written in that character's cell.
struct Cell {
    Place place;
    int width = 1; // 1, or 2 for a double-width character
    // The bytes written for the cell, in LineLayout::bytes.
    std::size_t offset = 0;
    std::size_t size = 0;
    // How it is shown: as its character, or plain for the space that fills
    // a row's end.
    Attribute attribute;
};

// How a line is shown `columns` wide: every cell in order, and where each
// character of the line begins.
struct LineLayout {
    int columns = 0;
    std::string bytes;
    std::vector<Cell> cells;
    // Where each character begins, and last where the cursor stands after
    // the last cell: at its first cell, or, for one that has none of its
    // own (a combining mark, a newline), after the cell before it.
    std::vector<Place> places;
    // Where the cursor stands after the last cell.
    Place end;
};

// Lays `line` out `columns` wide, as a terminal that moves to the next row
// after its last column shows it: a tab to the next multiple of 8 columns,
// a control character as ^ and a letter, a character the locale cannot show
// (a byte that is no character among them) as \U+ and its hexadecimal code
// (\U+DCE9),
// a newline as the start of the next row. A double-width character that
// does not fit at the end of a row begins the next one.
void layOut(std::wstring_view line, int columns, LineLayout& layout);

// The same, each cell of character `index` shown as `attributes[index]`
// says; plain past the end of `attributes` (all plain where it is empty).
void layOut(std::wstring_view line, const std::vector<Attribute>& attributes, int columns,
            LineLayout& layout);

// Where character `index` of the laid-out line begins (the end of the line
// for its length).
Place placeOf(const LineLayout& layout, std::size_t index);

// Whether the line's last cell fills its row, so that the line ends at the
// start of the next row with nothing on it: one of the two ways a line ends
// at a row's start (endsAtARowStart), the other a newline at its end.
bool lastCellFillsItsRow(const LineLayout& layout);

// The bytes of a cell.
std::string_view bytesOf(const LineLayout& layout, const Cell& cell);

#endif
