#ifndef INFIX_CALC_TESTS_TERMINAL_SCREEN_H
#define INFIX_CALC_TESTS_TERMINAL_SCREEN_H

#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/screen/lineDrawing.h"

// A terminal screen as the drawing tests need one, written from what
// terminals do: rows of cells, a cursor, a row that ends with its last
// column written holding the cursor there until the next character (xterm's
// automatic margins), a double-width character that does not fit in the
// last column going on to the next row, the screen scrolling up when a line
// feed or a character goes past its last row, and the sequences of the
// capabilities below. A line feed does not return the carriage. Anything
// else it is sent is a failure of the test.
class TerminalScreen {
public:
    static TerminalCapabilities capabilities() {
        TerminalCapabilities can;
        can.up = "\x1b[A";
        can.clearToEnd = "\x1b[J";
        can.clearScreen = "\x1b[H\x1b[J";
        can.magicMargins = true;
        return can;
    }

    TerminalScreen(int rows, int columns)
        : rows_(rows), columns_(columns),
          cells_(static_cast<std::size_t>(rows), Row(static_cast<std::size_t>(columns))) {}

    // Writes `bytes`; false, with what was not understood, if any.
    bool write(std::string_view bytes, std::string& problem) {
        while (!bytes.empty()) {
            if (bytes.substr(0, 3) == "\x1b[A") {
                row_ = std::max(row_ - 1, 0);
                pending_ = false;
                bytes.remove_prefix(3);
            } else if (bytes.substr(0, 3) == "\x1b[J") {
                clearToEnd();
                bytes.remove_prefix(3);
            } else if (bytes.substr(0, 3) == "\x1b[H") {
                row_ = column_ = 0;
                pending_ = false;
                bytes.remove_prefix(3);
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

    // The rows from `first` on, a double-width character followed by '~'
    // for its second cell, without trailing blanks.
    std::vector<std::string> rows(int first) const {
        std::vector<std::string> shown;
        for (auto row = static_cast<std::size_t>(first); row < cells_.size(); ++row) {
            std::string text;
            std::size_t used = 0;
            for (std::size_t column = 0; column < cells_[row].size(); ++column) {
                const std::string& cell = cells_[row][column];
                text += cell.empty() ? " " : cell == secondHalf ? "~" : cell;
                if (!cells_[row][column].empty() && cells_[row][column] != " ") {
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

    Place cursor(int first) const {
        return {row_ - first, column_};
    }

    int scrolled() const {
        return scrolled_;
    }

private:
    using Row = std::vector<std::string>;

    // What the second cell of a double-width character holds.
    static constexpr const char* secondHalf = "\x7f~";

    void lineFeed() {
        if (row_ + 1 < rows_) {
            ++row_;
            return;
        }
        cells_.erase(cells_.begin());
        cells_.emplace_back(static_cast<std::size_t>(columns_));
        ++scrolled_;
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
            column_ = 0;
            lineFeed();
        }
        pending_ = false;
        Row& row = cells_[static_cast<std::size_t>(row_)];
        row[static_cast<std::size_t>(column_)] = std::string(text);
        if (width == 2) {
            row[static_cast<std::size_t>(column_) + 1] = secondHalf;
        }
        column_ += width;
        if (column_ >= columns_) {
            column_ = columns_ - 1;
            pending_ = true;
        }
    }

    void clearToEnd() {
        auto row = static_cast<std::size_t>(row_);
        for (auto column = static_cast<std::size_t>(column_); column < cells_[row].size();
             ++column) {
            cells_[row][column].clear();
        }
        for (++row; row < cells_.size(); ++row) {
            for (std::string& cell : cells_[row]) {
                cell.clear();
            }
        }
    }

    int rows_;
    int columns_;
    std::vector<Row> cells_;
    int row_ = 0;
    int column_ = 0;
    // The last column was written: the next character goes on the next row.
    bool pending_ = false;
    int scrolled_ = 0;
};

#endif
