"""Renders the shipped data: both skins, the three languages, the icon and the previews."""

import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import canvas  # noqa: E402
import icon  # noqa: E402
import language  # noqa: E402
import preview  # noqa: E402
import skin  # noqa: E402
from texts import LANGUAGES  # noqa: E402
from accessibility_texts import NAMES  # noqa: E402
from themes import SKINS  # noqa: E402


# Besides 100 %, every skin picture is drawn for these screen densities, into a sub-folder named
# by the percentage beside the picture (the panel picks the next one up and scales the rest).
DENSITIES = (150, 200)


def RenderDensities(folder, theme):
    for percent in DENSITIES:
        canvas.SCALE = percent / 100
        try:
            with tempfile.TemporaryDirectory() as scratch:
                drawn = skin.Render(scratch, theme).folder
                for here, _, files in os.walk(drawn):
                    relative = os.path.relpath(here, drawn)
                    for name in files:
                        if not name.lower().endswith((".png", ".bmp")):
                            continue
                        target = os.path.join(folder, relative, str(percent))
                        os.makedirs(target, exist_ok=True)
                        shutil.copyfile(os.path.join(here, name), os.path.join(target, name))
        finally:
            canvas.SCALE = 1.0


def main():
    root = os.path.dirname(HERE)
    data = os.path.join(root, "data")
    canvas.RequireFonts()
    language._cachePath = os.path.join(HERE, "text-widths.json")
    labelsByLanguage = {}
    for folder, texts in LANGUAGES.items():
        path = os.path.join(data, "Language", folder, "Language.ini")
        labelsByLanguage[folder] = language.Write(path, texts, NAMES[folder])
        print("rendered", os.path.relpath(path, root))
    for theme in SKINS:
        written = skin.Render(os.path.join(data, "Skin"), theme)
        RenderDensities(written.folder, theme)
        print("rendered", os.path.relpath(written.folder, root), "at 100, 150 and 200 %")
        preview.Render(written, labelsByLanguage["English"], theme, os.path.join(root, "docs"))
    icon.Write(os.path.join(data, "Tonedeck.ico"), SKINS[0])
    print("rendered data/Tonedeck.ico")
    language.SaveCache()


if __name__ == "__main__":
    main()
