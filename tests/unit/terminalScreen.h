#ifndef INFIX_CALC_TESTS_TERMINAL_SCREEN_H
#define INFIX_CALC_TESTS_TERMINAL_SCREEN_H

#include <algorithm>
#include <cwchar>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/screen/lineDrawing.h"
#include "terminal/screen/lineLayout.h"

// A terminal screen as the drawing tests need one, written from what
// terminals do: rows of cells, a cursor, a row that ends with its last
// column written holding the cursor there until the next character (xterm's
// automatic margins, the pending wrap of `xenl`), a double-width character
// that does not fit in the last column going on to the next row, the screen
// scrolling up when a line feed or a character goes past its last row, and
// the sequences of the capabilities below. A line feed does not return the
// carriage. Anything else it is sent is a failure of the test.
//
// A change of width goes one of two ways. xterm keeps its rows, cut at the
// new width, and moves a cursor past it into the last column. tmux lays out
// again each line it was sent: rows that a character ran on from (written
// in the pending wrap, or a double-width one that did not fit) are one line
// with the next row, if that row has a cell; a cursor past the last cell of
// its line goes after the line's last cell, into the pending wrap where that
// cell fills its row, which it answers as the column one past the last.
// Clearing to the end of the screen ends the cursor's row's line there;
// from the screen's top-left corner tmux moves the whole screen into its
// history first. To tmux a row is as long as the furthest cell written on it
// since it was last cleared whole (from its first column), blanks cleared
// since included; clearing a row whole ends the line of the row above it
// there too.
//
// A terminal with automatic margins but no pending wrap (`am` without
// `xenl`, as `dumb`) moves the cursor to the next row as soon as the last
// column is written.
class TerminalScreen {
public:
    enum class Resizing { keepsRows, wrapsAgain };

    static TerminalCapabilities capabilities() {
        TerminalCapabilities can;
        can.up = "\x1b[A";
        can.clearToEnd = "\x1b[J";
        can.clearLine = "\x1b[K";
        can.clearScreen = "\x1b[H\x1b[J";
        can.magicMargins = true;
        return can;
    }

    // The same with the attributes as SGR writes them, standout as blink
    // to tell it from reverse, and the eight colours.
    static TerminalCapabilities withAttributes() {
        TerminalCapabilities can = capabilities();
        can.endAttributes = "\x1b[0m";
        can.bold = "\x1b[1m";
        can.dim = "\x1b[2m";
        can.underline = "\x1b[4m";
        can.reverse = "\x1b[7m";
        can.standout = "\x1b[5m";
        can.colours = 8;
        for (std::size_t colour = 0; colour < can.foreground.size(); ++colour) {
            can.foreground[colour] = "\x1b[3" + std::to_string(colour) + "m";
        }
        return can;
    }

    TerminalScreen(int rows, int columns, Resizing resizing = Resizing::keepsRows,
                   bool pendingWrap = true)
        : rows_(rows), columns_(columns), resizing_(resizing), pendingWrap_(pendingWrap),
          cells_(static_cast<std::size_t>(rows), Row(static_cast<std::size_t>(columns))),
          ranOn_(static_cast<std::size_t>(rows)), used_(static_cast<std::size_t>(rows)) {}

    // Writes `bytes`; false, with what was not understood, if any.
    bool write(std::string_view bytes, std::string& problem) {
        while (!bytes.empty()) {
            if (bytes.substr(0, 3) == "\x1b[A") {
                row_ = std::max(row_ - 1, top_);
                pending_ = false;
                bytes.remove_prefix(3);
            } else if (bytes.substr(0, 3) == "\x1b[J") {
                clearToEnd();
                bytes.remove_prefix(3);
            } else if (bytes.substr(0, 3) == "\x1b[K") {
                clearRowEnd();
                bytes.remove_prefix(3);
            } else if (bytes.substr(0, 3) == "\x1b[H") {
                row_ = top_;
                column_ = 0;
                pending_ = false;
                bytes.remove_prefix(3);
            } else if (isRendition(bytes)) {
                bytes.remove_prefix(takeRendition(bytes));
            } else if (bytes.front() == '\r') {
                column_ = 0;
                pending_ = false;
                bytes.remove_prefix(1);
            } else if (bytes.front() == '\n') {
                lineFeed();
                pending_ = false;
                bytes.remove_prefix(1);
            } else {
                wchar_t character = 0;
                std::mbstate_t shift{};
                const std::size_t length =
                    std::mbrtowc(&character, bytes.data(), bytes.size(), &shift);
                const int width = length > bytes.size() ? -1 : wcwidth(character);
                if (width < 0) {
                    problem = "sent what no terminal shows: " + std::string(bytes.substr(0, 8));
                    return false;
                }
                put(bytes.substr(0, length), width);
                bytes.remove_prefix(length);
            }
        }
        return true;
    }

    // The rows from `first` on, counted from the first that went off the
    // top of the screen into the history: a double-width character followed
    // by '~' for its second cell, without trailing blanks.
    // A cell written in an attribute has it before it where it differs from
    // the cell before: <36>1<33>+, and <> back to the terminal's own.
    std::vector<std::string> rows(int first) const {
        std::vector<std::string> shown;
        for (auto row = static_cast<std::size_t>(first); row < cells_.size(); ++row) {
            std::string text;
            std::size_t used = 0;
            std::string before;
            for (const std::string& written : cells_[row]) {
                std::string mark;
                const std::string cell = withoutMark(written, mark);
                if (mark != before && cell != secondHalf) {
                    text += "<" + mark + ">";
                    before = mark;
                }
                text += cell.empty() ? " " : cell == secondHalf ? "~" : cell;
                if ((!cell.empty() && cell != " ") || !mark.empty()) {
                    used = text.size();
                }
            }
            shown.push_back(text.substr(0, used));
        }
        while (!shown.empty() && shown.back().empty()) {
            shown.pop_back();
        }
        return shown;
    }

    // The attribute characters are written in now, as the parameters of
    // SGR after the last 0 ("" for the terminal's own).
    const std::string& pen() const {
        return pen_;
    }

    // The cursor, its row counted as for rows().
    Place cursor(int first) const {
        return {row_ - first, column_};
    }

    // The row of the first row of the screen, counted as for rows(): those
    // above it are the history.
    int top() const {
        return top_;
    }

    // The row of the cursor position report, from the screen's top.
    int answerRow() const {
        return row_ - top_;
    }

    // The column of the cursor position report, from 0.
    int answerColumn() const {
        return pending_ && resizing_ == Resizing::wrapsAgain ? columns_ : column_;
    }

    void resize(int columns) {
        if (resizing_ == Resizing::keepsRows) {
            for (Row& row : cells_) {
                cut(row, columns);
            }
            column_ = std::min(column_, columns - 1);
            pending_ = false;
            columns_ = columns;
            return;
        }
        rewrap(columns);
    }

    // How many rows went off the top of the screen.
    int scrolled() const {
        return top_;
    }

private:
    using Row = std::vector<std::string>;

    // A cell's text, and the attribute it was written in into `mark`.
    static std::string withoutMark(const std::string& cell, std::string& mark) {
        if (cell.empty() || cell.front() != '<') {
            mark.clear();
            return cell;
        }
        const std::size_t end = cell.find('>');
        mark = cell.substr(1, end - 1);
        return cell.substr(end + 1);
    }

    // Whether `bytes` begin with SGR: CSI, digits and semicolons, m.
    static bool isRendition(std::string_view bytes) {
        if (bytes.substr(0, 2) != "\x1b[") {
            return false;
        }
        const std::size_t end = bytes.find_first_not_of("0123456789;", 2);
        return end != std::string_view::npos && bytes[end] == 'm';
    }

    // Takes the SGR that `bytes` begin with; its length.
    std::size_t takeRendition(std::string_view bytes) {
        const std::size_t end = bytes.find('m');
        const std::string_view parameters = bytes.substr(2, end - 2);
        if (parameters.empty() || parameters == "0") {
            pen_.clear();
        } else {
            pen_ += (pen_.empty() ? "" : ";") + std::string(parameters);
        }
        return end + 1;
    }

    // What the second cell of a double-width character holds.
    static constexpr const char* secondHalf = "\x7f~";

    void lineFeed() {
        ++row_;
        if (row_ < top_ + rows_) {
            return;
        }
        ++top_;
        cells_.emplace_back(static_cast<std::size_t>(columns_));
        ranOn_.push_back(false);
        used_.push_back(0);
    }

    // The cells of a row past `columns` go, a double-width character cut by
    // the edge with them.
    static void cut(Row& row, int columns) {
        auto end = static_cast<std::size_t>(columns);
        if (end < row.size() && row[end] == secondHalf) {
            row[end - 1].clear();
        }
        row.resize(end);
    }

    static bool hasCell(const Row& row) {
        return std::any_of(row.begin(), row.end(),
                           [](const std::string& cell) { return !cell.empty(); });
    }

    // One character of a line that is laid out again, and its width.
    struct Character {
        std::string text;
        int width;
    };

    // The characters of the line that begins on row `first`, up to its last
    // cell, and the row after it; where the cursor is among them, if it is
    // in that line (their count for past the last).
    std::size_t lineFrom(std::size_t first, std::vector<Character>& line, int& cursor) const {
        std::size_t row = first;
        do {
            const Row& cells = cells_[row];
            std::size_t used = cells.size();
            while (used > 0 && cells[used - 1].empty()) {
                --used;
            }
            used = std::max(used, std::min(used_[row], cells.size()));
            const bool here = static_cast<int>(row) == row_;
            for (std::size_t column = 0; column < used; ++column) {
                if (here && static_cast<int>(column) == column_ && !pending_) {
                    cursor = static_cast<int>(line.size());
                }
                if (cells[column] != secondHalf) {
                    const bool wide = column + 1 < used && cells[column + 1] == secondHalf;
                    line.push_back({cells[column].empty() ? " " : cells[column], wide ? 2 : 1});
                }
            }
            if (here && cursor < 0) {
                cursor = static_cast<int>(line.size());
            }
            ++row;
        } while (row < cells_.size() && ranOn_[row - 1] &&
                 (hasCell(cells_[row]) || used_[row] > 0));
        return row;
    }

    // tmux keeps the cursor on its row of the screen: what comes above it
    // goes off the top into the history, or comes back from there.
    void rewrap(int columns) {
        std::vector<Row> rows;
        std::vector<bool> ranOn;
        std::vector<std::size_t> used;
        int cursorRow = 0;
        int cursorColumn = 0;
        bool pending = false;
        std::size_t last = cells_.size() - 1;
        while (static_cast<int>(last) > row_ && !hasCell(cells_[last]) && used_[last] == 0) {
            --last;
        }
        const auto newRow = [&] {
            rows.emplace_back(static_cast<std::size_t>(columns));
            ranOn.push_back(false);
            used.push_back(0);
        };
        for (std::size_t first = 0; first <= last;) {
            std::vector<Character> line;
            int cursor = -1;
            const std::size_t next = lineFrom(first, line, cursor);
            newRow();
            int column = 0;
            for (std::size_t at = 0; at <= line.size(); ++at) {
                const bool end = at == line.size();
                if (!end && column > 0 && column + line[at].width > columns) {
                    ranOn.back() = true;
                    newRow();
                    column = 0;
                }
                if (static_cast<int>(at) == cursor) {
                    // After a last character that filled its row: its
                    // pending wrap.
                    pending = end && column >= columns;
                    cursorRow = static_cast<int>(rows.size()) - 1;
                    cursorColumn = pending ? columns - 1 : column;
                }
                if (end) {
                    break;
                }
                const auto place = static_cast<std::size_t>(column);
                rows.back()[place] = line[at].text;
                if (line[at].width == 2 && column + 1 < columns) {
                    rows.back()[place + 1] = secondHalf;
                }
                column += line[at].width;
                used.back() = static_cast<std::size_t>(std::min(column, columns));
            }
            first = next;
        }
        const int onScreen = row_ - top_;
        top_ = std::max(cursorRow - onScreen, 0);
        const auto height = static_cast<std::size_t>(top_ + rows_);
        rows.resize(height, Row(static_cast<std::size_t>(columns)));
        ranOn.resize(height);
        used.resize(height);
        cells_ = std::move(rows);
        ranOn_ = std::move(ranOn);
        used_ = std::move(used);
        columns_ = columns;
        row_ = cursorRow;
        column_ = cursorColumn;
        pending_ = pending;
    }

    void put(std::string_view text, int width) {
        if (width == 0) {
            // A combining mark joins the character before the cursor.
            int column = pending_ ? column_ : std::max(column_ - 1, 0);
            Row& row = cells_[static_cast<std::size_t>(row_)];
            if (column > 0 && row[static_cast<std::size_t>(column)] == secondHalf) {
                --column;
            }
            row[static_cast<std::size_t>(column)] += text;
            return;
        }
        if (pending_ || column_ + width > columns_) {
            ranOn_[static_cast<std::size_t>(row_)] = true;
            column_ = 0;
            lineFeed();
        }
        pending_ = false;
        Row& row = cells_[static_cast<std::size_t>(row_)];
        // A cell written in an attribute shows it before its text: <1;36>(.
        const std::string mark = pen_.empty() ? std::string() : "<" + pen_ + ">";
        row[static_cast<std::size_t>(column_)] = mark + std::string(text);
        if (width == 2) {
            row[static_cast<std::size_t>(column_) + 1] = secondHalf;
        }
        column_ += width;
        std::size_t& used = used_[static_cast<std::size_t>(row_)];
        used = std::max(used, static_cast<std::size_t>(column_));
        if (column_ >= columns_ && pendingWrap_) {
            column_ = columns_ - 1;
            pending_ = true;
        } else if (column_ >= columns_) {
            ranOn_[static_cast<std::size_t>(row_)] = true;
            column_ = 0;
            lineFeed();
        }
    }

    void clearToEnd() {
        if (resizing_ == Resizing::wrapsAgain && row_ == top_ && column_ == 0 && !pending_) {
            cells_.resize(cells_.size() + static_cast<std::size_t>(rows_),
                          Row(static_cast<std::size_t>(columns_)));
            ranOn_.resize(cells_.size());
            used_.resize(cells_.size());
            top_ += rows_;
            row_ += rows_;
        }
        if (column_ == 0 && !pending_) {
            clearWhole();
        }
        auto row = static_cast<std::size_t>(row_);
        // tmux holds the cursor in the pending wrap one past the last column.
        const bool past = pending_ && resizing_ == Resizing::wrapsAgain;
        for (auto column = static_cast<std::size_t>(column_ + (past ? 1 : 0));
             column < cells_[row].size(); ++column) {
            cells_[row][column].clear();
        }
        for (; row < cells_.size(); ++row) {
            ranOn_[row] = false;
            if (row > static_cast<std::size_t>(row_)) {
                for (std::string& cell : cells_[row]) {
                    cell.clear();
                }
                used_[row] = 0;
            }
        }
    }

    // The cursor's row cleared from its first column: as long as nothing
    // was ever written on it, and the row above ends its line there.
    void clearWhole() {
        const auto row = static_cast<std::size_t>(row_);
        used_[row] = 0;
        ranOn_[row] = false;
        if (row > 0) {
            ranOn_[row - 1] = false;
        }
    }

    void clearRowEnd() {
        const bool past = pending_ && resizing_ == Resizing::wrapsAgain;
        Row& cells = cells_[static_cast<std::size_t>(row_)];
        for (auto column = static_cast<std::size_t>(column_ + (past ? 1 : 0));
             column < cells.size(); ++column) {
            cells[column].clear();
        }
        if (column_ == 0 && !pending_) {
            clearWhole();
        }
    }

    int rows_;
    int columns_;
    Resizing resizing_;
    bool pendingWrap_;
    // The rows that went off the top, then those of the screen.
    std::vector<Row> cells_;
    // Whether a character ran on from each row into the next.
    std::vector<bool> ranOn_;
    // How far each row was written since it was last cleared whole.
    std::vector<std::size_t> used_;
    // The first row of the screen.
    int top_ = 0;
    std::string pen_;
    int row_ = 0;
    int column_ = 0;
    // The last column was written: the next character goes on the next row.
    bool pending_ = false;
};

// The rows that `line` must show on a screen `columns` wide: its layout,
// as the terminal shows cells.
inline std::vector<std::string> rowsLaidOut(const std::wstring& line, int columns) {
    LineLayout layout;
    layOut(line, columns, layout);
    std::map<int, std::map<int, std::string>> cells;
    for (const Cell& cell : layout.cells) {
        cells[cell.place.row][cell.place.column] = std::string(bytesOf(layout, cell));
        if (cell.width == 2) {
            cells[cell.place.row][cell.place.column + 1] = "~";
        }
    }
    std::vector<std::string> rows;
    for (const auto& [row, columnsOfRow] : cells) {
        rows.resize(static_cast<std::size_t>(row) + 1);
        for (const auto& [column, text] : columnsOfRow) {
            std::string& shown = rows[static_cast<std::size_t>(row)];
            while (static_cast<int>(shown.size()) < column) {
                shown += ' ';
            }
            shown += text;
        }
    }
    for (std::string& row : rows) {
        row.erase(row.find_last_not_of(' ') + 1);
    }
    while (!rows.empty() && rows.back().empty()) {
        rows.pop_back();
    }
    return rows;
}

#endif
