/*
 * Turns the calculator's reading of a line into display attributes for the line editor. Each call
 * of the view has viewLine read the line into reading_, then maps each byte through attributeOf,
 * which picks the coloured or the colourless scheme by what the terminal shows. The note and its
 * attribute are filled in last.
 */
#include "dialogue/calculatorView.h"

namespace {

constexpr unsigned char red = 1;
constexpr unsigned char yellow = 3;
constexpr unsigned char magenta = 5;
constexpr unsigned char cyan = 6;

bool isParenthesis(ByteRole role) {
    return role == ByteRole::leftParenthesis || role == ByteRole::rightParenthesis;
}

unsigned char colourOf(ByteRole role) {
    switch (role) {
    case ByteRole::numeral:
        return cyan;
    case ByteRole::operation:
        return yellow;
    case ByteRole::leftParenthesis:
    case ByteRole::rightParenthesis:
        return magenta;
    case ByteRole::ignored:
        return red;
    case ByteRole::space:
    case ByteRole::unused:
        break;
    }
    return Attribute::ownColour;
}

Attribute inColour(const ByteView& byte) {
    Attribute attribute;
    if (byte.role == ByteRole::unused) {
        attribute.dim = true;
        return attribute;
    }
    attribute.colour = colourOf(byte.role);
    attribute.underline = byte.role == ByteRole::ignored;
    // This has to come after colourOf, whose magenta it overrides: an unmatched ')' ends up red
    // and reversed, while a matched one stays magenta.
    if (isParenthesis(byte.role) && byte.unmatched) {
        attribute.colour = red;
        attribute.reverse = true;
    }
    attribute.bold = isParenthesis(byte.role) && byte.partner;
    return attribute;
}

Attribute withoutColour(const ByteView& byte, const ShownAttributes& shows) {
    Attribute attribute;
    switch (byte.role) {
    case ByteRole::unused:
        attribute.dim = shows.dim;
        // Without dim the underline stands in, so that unread bytes still differ from plain ones.
        attribute.underline = !shows.dim;
        return attribute;
    case ByteRole::ignored:
        attribute.standout = true;
        return attribute;
    case ByteRole::leftParenthesis:
    case ByteRole::rightParenthesis:
        attribute.bold = byte.partner;
        // An unmatched parenthesis gets exactly one of reverse and standout, chosen by
        // shows.reverse.
        attribute.reverse = byte.unmatched && shows.reverse;
        attribute.standout = byte.unmatched && !shows.reverse;
        return attribute;
    case ByteRole::space:
    case ByteRole::numeral:
    case ByteRole::operation:
        break;
    }
    return attribute;
}

} // namespace

Attribute attributeOf(const ByteView& byte, const ShownAttributes& shows) {
    return shows.colour ? inColour(byte) : withoutColour(byte, shows);
}

Attribute noteAttribute(const ShownAttributes& shows) {
    Attribute attribute;
    attribute.dim = shows.dim;
    return attribute;
}

void CalculatorView::operator()(std::string_view line, std::size_t cursor,
                                const ShownAttributes& shows, EditedLineView& view) {
    viewLine(line, cursor, reading_);
    // Attributes left in the view from an earlier call would otherwise stay in front and shift the
    // new ones off their bytes.
    view.attributes.clear();
    for (const ByteView& byte : reading_.bytes) {
        view.attributes.push_back(attributeOf(byte, shows));
    }
    view.note = reading_.note;
    view.noteAttribute = noteAttribute(shows);
}
