"""A fixed, seeded mix of input lines for whole-process measurements."""

import random

OPERATORS = "+-*/"


def numeral(rng):
    shape = rng.random()
    if shape < 0.5:
        return str(rng.randint(0, 999))
    if shape < 0.7:
        return "%d.%d" % (rng.randint(0, 99), rng.randint(0, 999))
    if shape < 0.8:
        return "." + str(rng.randint(0, 99))
    if shape < 0.9:
        return str(rng.randint(1, 99)) + "."
    return "".join(rng.choice("0123456789") for _ in range(rng.randint(8, 20)))


def expression(rng, depth):
    if depth == 0 or rng.random() < 0.3:
        return numeral(rng)
    left = expression(rng, depth - 1)
    right = expression(rng, depth - 1)
    text = left + rng.choice(OPERATORS) + right
    if rng.random() < 0.3:
        text = "(" + text + ")"
    return text


def spaced(rng, text):
    out = []
    for c in text:
        if rng.random() < 0.2:
            out.append(rng.choice([" ", "  ", "\t"]))
        out.append(c)
    return "".join(out)


def invalid(rng):
    text = expression(rng, 3)
    kind = rng.randrange(4)
    if kind == 0:
        return "-" + text
    if kind == 1:
        return text + rng.choice(OPERATORS)
    if kind == 2:
        return text + " " + numeral(rng)
    return text.replace("+", "++", 1) if "+" in text else text + "**2"


NAMES = ["x", "total", "a_b", "rate2", "f", "2x", "1.5.2"]
PUNCTUATION = ["==", "<=", ">=", "&&", "||", "!", "{", "}", ";", ",", ":", "=", "<", ">", "%"]


def program_like(rng):
    parts = []
    for _ in range(rng.randint(3, 12)):
        r = rng.random()
        if r < 0.4:
            parts.append(rng.choice(NAMES))
        elif r < 0.7:
            parts.append(rng.choice(PUNCTUATION))
        elif r < 0.85:
            parts.append(numeral(rng))
        else:
            parts.append('"' + " ".join(rng.choice(NAMES) for _ in range(rng.randint(1, 3))) + '"')
    return rng.choice(["", " "]).join(parts)


def long_line(rng):
    text = expression(rng, 2)
    while len(text) < rng.randint(120, 400):
        text += rng.choice(OPERATORS) + expression(rng, 2)
    return text


def mixed_lines(count=20000, seed=20261222):
    rng = random.Random(seed)
    lines = []
    for _ in range(count):
        r = rng.random()
        if r < 0.45:
            line = spaced(rng, expression(rng, rng.randint(1, 5)))[:119]
        elif r < 0.65:
            line = invalid(rng)[:119]
        elif r < 0.85:
            line = program_like(rng)[:119]
        elif r < 0.9:
            line = ""
        else:
            line = long_line(rng)
        lines.append(line)
    return lines


if __name__ == "__main__":
    import sys
    sys.stdout.write("".join(line + "\n" for line in mixed_lines()))
