#ifndef INFIX_CALC_TESTS_EDITING_KEYS_H
#define INFIX_CALC_TESTS_EDITING_KEYS_H

#include <gtest/gtest.h>

#include <clocale>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/core/editor.h"

// What the tests of the editing core share: keys written as readline's
// manual writes them, one key a word (C-a, M-d, M-C-h, Left, C-Left, M-Left,
// Up, Down, Home, End, Delete, C-Delete, M-Delete, Insert, PgUp, PgDn, F1,
// S-Left, RET, LF, TAB, DEL, BS, ESC, SPC, C-SPC), B-ff for a byte that
// begins no character, and 'text for the characters of text typed one by
// one.
std::vector<Key> keysOf(std::wstring_view notation);

// A character key with the modifiers a terminal's escape sequence carries.
Key withModifiers(wchar_t character, bool ctrl, bool shift);

// The row of a table: the line and the cursor before, the keys, and the line
// and the cursor after.
struct EditRow {
    std::wstring line;
    std::size_t cursor;
    std::wstring keys;
    std::wstring expected;
    std::size_t expectedCursor;
};

void PrintTo(const EditRow& row, std::ostream* os);

// A row after lines entered before: the keys, then what the editor shows
// and where its cursor stands in it.
struct HistoryRow {
    std::vector<std::wstring> history;
    std::wstring keys;
    std::wstring shown;
    std::size_t cursor;
};

void PrintTo(const HistoryRow& row, std::ostream* os);

// The names of a table's rows as tests, the same at every run: the keys,
// then the line and the cursor they begin with (M_f_at_0_in_12_times_34),
// or how many lines were entered before and the last of them
// (C_r_plus_after_3_lines_to_12_plus_3).
std::string editRowName(const testing::TestParamInfo<EditRow>& info);
std::string historyRowName(const testing::TestParamInfo<HistoryRow>& info);

// A fresh editor in the terminal's encoding, here UTF-8, as the session sets
// LC_CTYPE.
class EditingTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The line to begin with and the cursor in it, nothing to undo.
    void start(std::wstring_view line, std::size_t cursor);
    // Each key in turn; what the last one asked of the session.
    Step type(std::wstring_view notation);
    // Lines typed and accepted one after another, as the session remembers them.
    void enterLines(const std::vector<std::wstring>& lines);

    std::wstring line() const;
    std::size_t cursor() const;

    Editor editor;
};

// One key, as the session takes it: after Enter the line accepted is
// remembered and a new line begins.
Step press(Editor& editor, const Key& key);

// Whether a key's command ended with the bell: nothing to do, or an abort.
inline bool rings(Step step) {
    return step == Step::ding || step == Step::abort;
}

// Runs a row: the line and the cursor it ends with.
void expectRow(Editor& editor, const EditRow& row);
void expectRow(Editor& editor, const HistoryRow& row);

#endif
