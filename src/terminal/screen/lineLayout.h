#ifndef INFIX_CALC_TERMINAL_SCREEN_LINE_LAYOUT_H
#define INFIX_CALC_TERMINAL_SCREEN_LINE_LAYOUT_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A place on the rows of the line being edited: the row counted from the
// line's first, the column from the left edge, both from 0.
struct Place {
    int row = 0;
    int column = 0;
};

bool operator==(const Place& a, const Place& b);
bool operator!=(const Place& a, const Place& b);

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

// Where character `index` of the laid-out line begins (the end of the line
// for its length).
Place placeOf(const LineLayout& layout, std::size_t index);

// Whether the line's last cell fills its row, so that the line ends at the
// start of the next row with nothing on it.
bool endsWhereARowEnds(const LineLayout& layout);

// The bytes of a cell.
std::string_view bytesOf(const LineLayout& layout, const Cell& cell);

#endif
