/*
 * Checks which keys the decoder makes of the bytes a terminal sends, and which bytes it leaves
 * waiting for more. One large table of key forms is run twice: as written, with pauses marked by
 * aWhile among the reads, and again with the bytes of its rows without pauses joined and cut at
 * other places. A short second table covers the mode in which an Escape that has waited is a key
 * by itself. The last test builds its input from ranges of code points instead of a table.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "keysTests.h"
#include "terminal/keys/escapeSequence.h"
#include "terminal/keys/keyDecoder.h"

namespace {

using KeyDecoderTest = Utf8Locale;

// Every form of key, each followed by a key that shows what comes after
// it is taken as it should be.
const std::vector<Row>& keyForms() {
    // A row holds a name, the reads, the keys they must give and the bytes that must still wait at
    // the end. Modifier bits are added to 1: 6 is 1 + 1 + 4, so Shift and Ctrl, "SC"; 16 is 1 +
    // 15, where Alt and Meta share the one A of "SAC". A literal is split after \x1b where a hex
    // digit follows, as before "b1", since the escape would otherwise take in the b. Texts that
    // hold a NUL are given their length, or they would end at it.
    static const std::vector<Row> rows = {
        // Characters, C0 controls among them.
        {"plain keys", {"12+3"}, text(L"12+3"), ""},
        {"Ctrl-Space, Ctrl-A, Tab, Ctrl-H, Enter, Backspace",
         {std::string("\0\x01\t\x08\r\x7f", 6)},
         text(std::wstring(L"\0\x01\t\x08\r\x7f", 6)),
         ""},
        {"characters of two, three and four bytes",
         {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
         text(L"\xe9\x20ac\U0001F600"),
         ""},
        {"bytes that begin no character",
         {"\xff\x80\xc3+"},
         Keys{character(0xDCFF), character(0xDC80), character(0xDCC3), character(L'+')},
         ""},
        {"the start of a character, waiting", {"1\xe2\x82"}, text(L"1"), "\xe2\x82"},
        {"the start of a character that waited, byte by byte",
         {"1\xe2\x82", aWhile},
         Keys{character(L'1'), character(0xDCE2), character(0xDC82)},
         ""},
        // Escape: a key of its own, or Alt.
        {"Escape, waiting", {"\x1b"}, {}, "\x1b"},
        {"Escape alone, however long it waits", {"\x1b", aWhile, aWhile}, {}, "\x1b"},
        {"Escape, a while, b: Alt-B", {"\x1b", aWhile, "b"}, {alt(character(L'b'))}, ""},
        {"Escape, a while, Enter: Alt-Enter", {"\x1b", aWhile, "\r"}, {alt(character(L'\r'))}, ""},
        {"Escape, a while, Backspace", {"\x1b", aWhile, "\x7f"}, {alt(character(L'\x7f'))}, ""},
        {"Escape, a while, [ D: Left",
         {"\x1b", aWhile, "[", aWhile, "D"},
         {named(KeyName::left)},
         ""},
        {"Alt-B",
         {"\x1b"
          "b1"},
         {alt(character(L'b')), character(L'1')},
         ""},
        {"Alt-Backspace", {"\x1b\x7f"}, {alt(character(L'\x7f'))}, ""},
        {"Alt-< and Alt->", {"\x1b<\x1b>"}, {alt(character(L'<')), alt(character(L'>'))}, ""},
        {"Alt-Ctrl-H", {"\x1b\x08"}, {alt(character(L'\x08'))}, ""},
        {"Alt and a character of two bytes", {"\x1b\xc3\xa9"}, {alt(character(L'\xe9'))}, ""},
        {"Alt and a byte that begins no character", {"\x1b\xff"}, {alt(character(0xDCFF))}, ""},
        {"Alt and the start of a character, once it has waited",
         {"\x1b\xc3", aWhile},
         {alt(character(0xDCC3))},
         ""},
        {"Escape twice, once it has waited", {"\x1b\x1b", aWhile}, {alt(character(L'\x1b'))}, ""},
        {"Escape twice and a letter",
         {"\x1b\x1b"
          "b"},
         {alt(character(L'\x1b')), character(L'b')},
         ""},
        {"Alt and Enter, then an LF", {"\x1b\r\n"}, {alt(character(L'\r')), character(L'\n')}, ""},
        // CSI and SS3 keys.
        {"arrows",
         {"\x1b[A\x1b[B\x1b[C\x1b[D"},
         {named(KeyName::up), named(KeyName::down), named(KeyName::right), named(KeyName::left)},
         ""},
        {"arrows in application mode",
         {"\x1bOA\x1bOB\x1bOC\x1bOD"},
         {named(KeyName::up), named(KeyName::down), named(KeyName::right), named(KeyName::left)},
         ""},
        {"Home and End",
         {"\x1b[H\x1b[F\x1bOH\x1bOF"},
         {named(KeyName::home), named(KeyName::end), named(KeyName::home), named(KeyName::end)},
         ""},
        {"the VT220's editing keys",
         {"\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~\x1b[7~\x1b[8~"},
         {named(KeyName::home), named(KeyName::insert), named(KeyName::deleteKey),
          named(KeyName::end), named(KeyName::pageUp), named(KeyName::pageDown),
          named(KeyName::home), named(KeyName::end)},
         ""},
        {"F1 to F4 as SS3",
         {"\x1bOP\x1bOQ\x1bOR\x1bOS"},
         {function(1), function(2), function(3), function(4)},
         ""},
        {"F1 to F12 as the VT220 numbers them",
         {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"
          "\x1b[23~\x1b[24~"},
         {function(1), function(2), function(3), function(4), function(5), function(6), function(7),
          function(8), function(9), function(10), function(11), function(12)},
         ""},
        {"the Linux console's F1 to F5",
         {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"},
         {function(1), function(2), function(3), function(4), function(5)},
         ""},
        {"numbers of no key",
         {"\x1b[0~\x1b[~\x1b[9~\x1b[10~\x1b[16~\x1b[22~\x1b[25~1"},
         text(L"1"),
         ""},
        // xterm's modifiers: 1 + Shift 1 + Alt 2 + Ctrl 4 + Meta 8.
        {"arrows with each modifier",
         {"\x1b[1;2A\x1b[1;3B\x1b[1;5C\x1b[1;9D"},
         {named(KeyName::up, "S"), named(KeyName::down, "A"), named(KeyName::right, "C"),
          named(KeyName::left, "A")},
         ""},
        {"modifiers together",
         {"\x1b[1;6D\x1b[1;7H\x1b[1;8F\x1b[1;16A"},
         {named(KeyName::left, "SC"), named(KeyName::home, "AC"), named(KeyName::end, "SAC"),
          named(KeyName::up, "SAC")},
         ""},
        {"a modifier of none",
         {"\x1b[1;1C\x1b[1;C"},
         {named(KeyName::right), named(KeyName::right)},
         ""},
        {"numbered keys with modifiers",
         {"\x1b[3;5~\x1b[3;3~\x1b[5;2~\x1b[15;6~"},
         {named(KeyName::deleteKey, "C"), named(KeyName::deleteKey, "A"),
          named(KeyName::pageUp, "S"), function(5, "SC")},
         ""},
        {"F1, F2 and F4 with modifiers",
         {"\x1b[1;2P\x1b[1;5Q\x1b[1;3S"},
         {function(1, "S"), function(2, "C"), function(4, "A")},
         ""},
        // rxvt's.
        {"rxvt's numbered keys with Ctrl, Shift, both",
         {"\x1b[2^\x1b[3$\x1b[5@\x1b[7$"},
         {named(KeyName::insert, "C"), named(KeyName::deleteKey, "S"), named(KeyName::pageUp, "SC"),
          named(KeyName::home, "S")},
         ""},
        {"rxvt's arrows with Shift",
         {"\x1b[a\x1b[b\x1b[c\x1b[d"},
         {named(KeyName::up, "S"), named(KeyName::down, "S"), named(KeyName::right, "S"),
          named(KeyName::left, "S")},
         ""},
        {"rxvt's arrows with Ctrl",
         {"\x1bOa\x1bOb\x1bOc\x1bOd"},
         {named(KeyName::up, "C"), named(KeyName::down, "C"), named(KeyName::right, "C"),
          named(KeyName::left, "C")},
         ""},
        // Alt as an Escape before a key's sequence.
        {"Alt-Left as Escape and Left, then Left",
         {"\x1b\x1b[D\x1b[D"},
         {named(KeyName::left, "A"), named(KeyName::left)},
         ""},
        {"Alt-Right in application mode",
         {"\x1b\x1bOC1"},
         {named(KeyName::right, "A"), character(L'1')},
         ""},
        {"Alt and Ctrl-Delete",
         {"\x1b\x1b[3;5~1"},
         {named(KeyName::deleteKey, "AC"), character(L'1')},
         ""},
        {"Alt and the Linux console's F2",
         {"\x1b\x1b[[B1"},
         {function(2, "A"), character(L'1')},
         ""},
        {"Escape and an unknown sequence", {"\x1b\x1b[200~1"}, text(L"1"), ""},
        // Sequences that are no key, dropped whole.
        {"bracketed paste's marks", {"\x1b[200~12\x1b[201~"}, text(L"12"), ""},
        {"answers with a private marker",
         {"\x1b[?62;22c\x1b[>0;95;0c\x1b[<0;10;5M\x1b[?1;2R1"},
         text(L"1"),
         ""},
        {"sequences with intermediate bytes",
         {"\x1b[2 q\x1b[?2004;1$y\x1b[1;2$y\x1b[1!p1"},
         text(L"1"),
         ""},
        {"rxvt's $ after more than a number", {"\x1b[1;2$~1"}, text(L"1"), ""},
        {"three parameters, sub-parameters", {"\x1b[1;2;3A\x1b[1:2A1"}, text(L"1"), ""},
        {"finals of no key", {"\x1b[Z\x1b[E\x1b[G\x1b[5n\x1b[@\x1b[2a1"}, text(L"1"), ""},
        {"the cursor position report, and F3's look-alike",
         {"1\x1b[24;80R\x1b[1;2R2"},
         text(L"12"),
         ""},
        {"the ends of the byte ranges", {"\x1b[0?/ @\x1b[~1"}, text(L"1"), ""},
        {"SS3 keys of no name", {"\x1bOM\x1bOj\x1bO5A\x1bO1;2P\x1bO A1"}, text(L"1"), ""},
        // Strings the terminal sends, dropped whole.
        {"OSC ended by BEL",
         {"\x1b]11;rgb:0000/0000/0000\x07"
          "1"},
         text(L"1"),
         ""},
        {"OSC ended by ST", {"\x1b]10;rgb:ffff/ffff/ffff\x1b\\1"}, text(L"1"), ""},
        {"OSC with a title in UTF-8", {"\x1b]lcaf\xc3\xa9\x1b\\1"}, text(L"1"), ""},
        {"DCS", {"\x1bP1$r0m\x1b\\\x1bP>|xterm(390)\x1b\\1"}, text(L"1"), ""},
        {"APC", {"\x1b_Gi=31;OK\x1b\\1"}, text(L"1"), ""},
        {"PM and SOS, SOS with any byte",
         {"\x1b^x\x1b\\\x1bXa\x01\x7f"
          "b\x07"
          "1"},
         text(L"1"),
         ""},
        {"a command string's format effectors and space",
         {"\x1b]\x08\t\r \x07"
          "1"},
         text(L"1"),
         ""},
        {"a command string's bytes from 0x80 up", {"\x1bP\x80\xff\x1b\\1"}, text(L"1"), ""},
        {"ESC P typed, then Ctrl-N or Ctrl-_, which no command string holds",
         {"\x1bP\x0e\x1bP\x1f"},
         {alt(character(L'P')), character(L'\x0e'), alt(character(L'P')), character(L'\x1f')},
         ""},
        {"empty strings", {"\x1b]\x07\x1bP\x1b\\1"}, text(L"1"), ""},
        // What begins a sequence or a string and is keys.
        {"an unfinished CSI, waiting", {"1\x1b[1;"}, text(L"1"), "\x1b[1;"},
        {"an unfinished CSI that waited, waiting still", {"\x1b[1;", aWhile}, {}, "\x1b[1;"},
        {"a CSI whose end came after a while",
         {"\x1b[1;", aWhile, "5D1"},
         {named(KeyName::left, "C"), character(L'1')},
         ""},
        {"ESC O that waited, waiting still", {"\x1bO", aWhile}, {}, "\x1bO"},
        {"SS3 whose end came after a while", {"\x1bO", aWhile, "D"}, {named(KeyName::left)}, ""},
        {"Escape twice and [ that waited",
         {"\x1b\x1b[", aWhile},
         {alt(character(L'\x1b')), character(L'[')},
         ""},
        {"the Linux console's ESC [ [ that waited, waiting still",
         {"\x1b[[", aWhile},
         {},
         "\x1b[["},
        {"a CSI broken by a byte of no CSI",
         {"\x1b[1\r"},
         {alt(character(L'[')), character(L'1'), character(L'\r')},
         ""},
        {"a CSI with a parameter after an intermediate",
         {"\x1b[ 1A"},
         {alt(character(L'[')), character(L' '), character(L'1'), character(L'A')},
         ""},
        {"the Linux console's form broken",
         {"\x1b[[1"},
         {alt(character(L'[')), character(L'['), character(L'1')},
         ""},
        {"ESC P typed, waiting", {"\x1bP12"}, {}, "\x1bP12"},
        {"ESC P typed: Alt-P once it has waited, then keys",
         {"\x1bP12", aWhile},
         {alt(character(L'P')), character(L'1'), character(L'2')},
         ""},
        {"ESC ] typed, then Enter, once it has waited",
         {"\x1b]\r", aWhile},
         {alt(character(L']')), character(L'\r')},
         ""},
        {"ESC P typed, then a byte no command string holds",
         {"\x1bP1\x7f"},
         {alt(character(L'P')), character(L'1'), character(L'\x7f')},
         ""},
        {"ESC _ typed, then Ctrl-A", {"\x1b_\x01"}, {alt(character(L'_')), character(L'\x01')}, ""},
        {"ESC P typed, then Left",
         {"\x1bPa\x1b[D"},
         {alt(character(L'P')), character(L'a'), named(KeyName::left)},
         ""},
        {"an Escape in a string, waiting", {"\x1b]1\x1b"}, {}, "\x1b]1\x1b"},
        {"a string longer than any answer",
         {"\x1b]" + std::string(maxSequenceLength, '1')},
         Keys{alt(character(L']'))} + text(std::wstring(maxSequenceLength, L'1')),
         ""},
        {"a CSI longer than any",
         {"\x1b[" + std::string(maxSequenceLength, '1')},
         Keys{alt(character(L'['))} + text(std::wstring(maxSequenceLength, L'1')),
         ""},
        {"a string as long as an answer may be",
         {"\x1b]" + std::string(maxSequenceLength - 3, '1') +
          "\x07"
          "2"},
         text(L"2"),
         ""},
        // CR LF.
        {"CR LF line ends", {"1\r\n2\r\n"}, text(L"1\r2\r"), ""},
        {"an LF alone, CR CR LF, CR LF LF", {"\n\r\r\n\r\n\n"}, text(L"\n\r\r\r\n"), ""},
        {"LF CR", {"\n\r"}, text(L"\n\r"), ""},
        {"CR LF across two reads", {"1\r", "\n2"}, text(L"1\r2"), ""},
        {"a CR, a while, an LF", {"1\r", aWhile, "\n2"}, text(L"1\r2"), ""},
        {"a CR, a while, a key, an LF", {"1\r", aWhile, "2\n"}, text(L"1\r2\n"), ""},
        {"CR, a key, LF",
         {"\r\x1b[D\n"},
         {character(L'\r'), named(KeyName::left), character(L'\n')},
         ""},
        {"CR, a dropped sequence, LF", {"\r\x1b[200~\n"}, text(L"\r\n"), ""},
    };
    // The rows with maxSequenceLength digits are two bytes over the limit, counting ESC ] or ESC
    // [, and so turn into keys; ESC ], maxSequenceLength - 3 digits and a BEL come to the limit
    // exactly and are dropped whole. A row added to this table is run by two tests, the second of
    // which passes over rows with a pause and rows of more than 100 bytes.
    return rows;
}

// A pause settles some unfinished input and not other. The start of a character becomes escaped
// bytes, and ESC P 1 2 becomes Alt-P, 1, 2, as somebody may have typed it. ESC [ 1 ; and ESC O go
// on waiting, so that a sequence whose end comes late is still one key. A lone Escape waits too,
// however long, and makes the next key an Alt key.
TEST_F(KeyDecoderTest, TakesEveryFormOfKey) {
    // The CR LF rows expect an LF straight after a CR to give no key, even when a read or a pause
    // lies between them. It drops one LF only: CR LF LF gives CR and LF. A key or a dropped
    // sequence in between makes the LF a key again.
    expectRows(keyForms());
}

// With LoneEscape::key a pause ends the wait of an ESC that stands alone: ESC, a while, b gives
// Escape and b, where the large table expects Alt-B. Nothing else changes here: ESC and b in one
// read are still Alt-B, and ESC [ keeps waiting through the pause, so that a D after it makes
// Left.
TEST_F(KeyDecoderTest, TakesAnEscapeThatWaitedAsAKeyWhereEscapeHasACommand) {
    // In an incremental search, which an Escape ends.
    expectRows(
        {
            {"Escape, waiting", {"\x1b"}, {}, "\x1b"},
            {"Escape, a while", {"\x1b", aWhile}, {character(L'\x1b')}, ""},
            {"Escape, a while, b",
             {"\x1b", aWhile, "b"},
             text(L"\x1b"
                  L"b"),
             ""},
            {"Escape and b at once: Alt-B",
             {"\x1b"
              "b"},
             {alt(character(L'b'))},
             ""},
            {"Left", {"\x1b[D"}, {named(KeyName::left)}, ""},
            {"a CSI whose end came after a while",
             {"\x1b[", aWhile, "D"},
             {named(KeyName::left)},
             ""},
        },
        LoneEscape::key);
}

// A read may end inside a character, a sequence, a string or a CR LF pair. The decoder therefore
// has to keep unfinished bytes from one read to the next, and also to remember that the last key
// was a CR.
TEST_F(KeyDecoderTest, TakesTheSameKeysWhereverTheReadsAreCut) {
    // Without a while between them, where the reads end changes nothing:
    // cut in two at every place, and a byte a read.
    for (const Row& row : keyForms()) {
        // A pause is part of what such a row tests, and joining its reads would put the marker's
        // own text among the bytes. The outcome also depends on it: ESC P 1 2 only waits without
        // the pause and gives three keys with it.
        if (std::find(row.reads.begin(), row.reads.end(), aWhile) != row.reads.end()) {
            continue;
        }
        // The row's own division into reads is dropped first: "1\r" and "\n2" become the four
        // bytes 1 CR LF 2, which are then cut in three places.
        std::string bytes;
        for (const std::string& read : row.reads) {
            bytes += read;
        }
        // A row of n bytes is decoded n - 1 times in two parts and once byte by byte, so the work
        // grows with the square of its length. The limit keeps the rows built from a long run of
        // digits from taking over the test.
        if (bytes.size() > 100) {
            continue;
        }
        SCOPED_TRACE(row.what);
        // Both parts hold at least one byte, and a row of a single byte has no cut at all. ESC [ D
        // is cut into ESC and [ D, then into ESC [ and D; each time the first part must wait and
        // the whole must give Left.
        for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
            SCOPED_TRACE(cut);
            const Decoded decoded = decode({bytes.substr(0, cut), bytes.substr(cut)});
            EXPECT_EQ(decoded.keys, row.keys);
            // What is left is compared as well as the keys, so a row that ends in the middle of a
            // sequence must keep the same bytes waiting wherever the cut falls.
            EXPECT_EQ(decoded.left, row.left);
        }
        // The hardest division: each sequence passes through all its unfinished states, and a
        // character of four bytes takes four reads.
        std::vector<std::string> bytesApart;
        for (const char byte : bytes) {
            // Builds a string of one character from the count and the byte, which keeps the NUL of
            // Ctrl-Space; a string made from a pointer to it would be empty.
            bytesApart.emplace_back(1, byte);
        }
        const Decoded decoded = decode(bytesApart);
        EXPECT_EQ(decoded.keys, row.keys);
        EXPECT_EQ(decoded.left, row.left);
    }
}

// Both ranges hold characters that are easily taken for something else. U+009B is the C1 form of
// CSI, yet has to come out as a character and begin no sequence. U+011B has the low byte 0x1B, so
// code that narrowed it to a byte would see an Escape.
TEST_F(KeyDecoderTest, TakesEveryCharacterFromU0080UpAsACharacter) {
    // U+0080 to U+009F (C1 controls) and U+0100 to U+017F (Latin
    // Extended-A), between 1 and 2.
    for (const auto& [first, last] : {std::pair{0x80, 0x9F}, std::pair{0x100, 0x17F}}) {
        std::string bytes = "1";
        std::wstring characters = L"1";
        for (int c = first; c <= last; ++c) {
            // The two-byte form of UTF-8, good for U+0080 to U+07FF: the upper bits go into the
            // first byte and the lower six into the second. U+011B gives 0xC0 | 4 and 0x80 | 0x1B,
            // that is C4 9B. A range beyond U+07FF would need a third byte.
            bytes += static_cast<char>(0xC0 | (c >> 6));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
            characters += static_cast<wchar_t>(c);
        }
        // The closing 2 shows that the last character of the range took its own two bytes and no
        // more.
        bytes += "2";
        characters += L"2";
        SCOPED_TRACE(first);
        // The range goes in as a single read, 66 bytes for the first and 258 for the second, so
        // the decoder also has to get through many keys from one read.
        const Decoded decoded = decode({bytes});
        EXPECT_EQ(decoded.keys, text(characters));
        EXPECT_EQ(decoded.left, "");
    }
}

} // namespace
