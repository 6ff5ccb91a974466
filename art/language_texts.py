# -*- coding: utf-8 -*-
"""The texts a language file carries whole, as the programs define them: section, key and
English text, read from common/language_texts.inc (one TEXT line per text), in order.
"""

import os
import re

DEFINITION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common",
                          "language_texts.inc")
_LINE = re.compile(r'^TEXT\(u"(\w+)", u"(\w+)", u"((?:[^"\\]|\\["\\])*)"\)$')


def Definitions():
    """[(section, key, english)] in the order of the definition."""
    out = []
    with open(DEFINITION, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("//"):
                continue
            match = _LINE.match(line)
            if not match:
                raise SystemExit(f"{DEFINITION}:{number}: not a TEXT line")
            section, key, english = match.groups()
            out.append((section, key, re.sub(r'\\(["\\])', r"\1", english)))
    return out


def Sections():
    """The sections, in the order of the definition."""
    return list(dict.fromkeys(section for section, _, _ in Definitions()))


def English(section):
    return {key: english for s, key, english in Definitions() if s == section}


def InOrder(section, texts, language):
    """A language's texts of the section as [(key, text)] in the definition's order; a key
    missing or one the definition does not have stops the render."""
    keys = [key for s, key, _ in Definitions() if s == section]
    missing = [key for key in keys if key not in texts]
    extra = [key for key in texts if key not in keys]
    if missing or extra:
        raise SystemExit(f"render: {language} [{section}] lacks {missing}, has unknown {extra}")
    return [(key, texts[key]) for key in keys]
