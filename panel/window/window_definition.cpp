/*
 * Builds control models from a definition text that is compiled into the program. Each line gives
 * a kind, a name, a parent, a tag, a rectangle and options. A Form line opens a model in the map,
 * and every later line adds a control to the latest form after its parent and name are checked
 * against that form. MainWindowDefinition and AboutWindowDefinition parse the whole shipped text
 * on each call and copy out one form.
 */
#include "panel/window/window_definition.h"

#include <stdexcept>
#include <vector>

#include "common/definition_lines.h"
#include "common/text.h"

namespace tonedeck {

namespace {

// The included definitions file supplies the literal's text, so the definitions are fixed when the
// program is built.
constexpr char kShippedDefinitions[] =
#include "resources/window/window_definitions.def"
    ;

// Maps a kind word to ControlKind; an unknown word raises invalid_argument quoting the whole line.
ControlKind Kind(const std::string& word, const std::string& line) {
    static const std::map<std::string, ControlKind> kinds = {
        {"Form", ControlKind::Form},   {"Image", ControlKind::Image},
        {"Label", ControlKind::Label}, {"Panel", ControlKind::Panel},
        {"Bevel", ControlKind::Bevel}, {"Notebook", ControlKind::Notebook},
        {"Page", ControlKind::Page}};
    auto found = kinds.find(word);
    if (found == kinds.end())
        throw std::invalid_argument("window definition: bad kind in: " + line);
    return found->second;
}

// Flag options such as hidden or bold ignore their value, while the others read it. An unknown key
// raises instead of being skipped, so a misspelt option stops parsing.
void ApplyOption(Control& control, const std::string& key, const std::string& value,
                 const std::string& line) {
    if (key == "hidden") {
        control.visible = false;
    } else if (key == "disabled") {
        control.enabled = false;
    } else if (key == "autosize") {
        control.autoSize = true;
    } else if (key == "stretch") {
        control.stretch = true;
    } else if (key == "wrap") {
        control.wordWrap = true;
    } else if (key == "bold") {
        control.font.bold = true;
    } else if (key == "caption") {
        control.caption = Utf8ToU16(value);
    } else if (key == "font") {
        control.font.name = Utf8ToU16(value);
    } else if (key == "size") {
        control.font.size = DefinitionNumber(value, line);
    } else if (key == "height") {
        control.font.pixelHeight = DefinitionNumber(value, line);
    } else if (key == "color") {
        control.font.color = DefinitionNumber(value, line);
    } else if (key == "skinpicture") {
        control.skinPicture = Utf8ToU16(value);
    } else if (key == "picture") {
        // The picture value is WIDTHxHEIGHT, split at the first x; e.g. "32x16" gives width 32 and
        // height 16.
        auto x = value.find('x');
        if (x == std::string::npos) {
            throw std::invalid_argument("window definition: bad picture size in: " + line);
        }
        control.pictureWidth = DefinitionNumber(value.substr(0, x), line);
        control.pictureHeight = DefinitionNumber(value.substr(x + 1), line);
    } else {
        throw std::invalid_argument("window definition: unknown option in: " + line);
    }
}

}  // namespace

std::map<std::u16string, ControlModel> ParseWindowDefinitions(std::string_view text) {
    std::map<std::u16string, ControlModel> forms;
    ControlModel* current = nullptr;
    for (const DefinitionLine& line : ParseDefinitionLines(text)) {
        Control control;
        control.kind = Kind(line.kind, line.text);
        control.name = Utf8ToU16(line.name);
        if (control.kind == ControlKind::Form) {
            // operator[] creates an empty model for a new form name. A repeated Form line with the
            // same name returns to that model and appends to it.
            current = &forms[control.name];
        } else {
            if (!current) {
                throw std::invalid_argument("window definition: no form before: " + line.text);
            }
            auto parent = current->Find(Utf8ToU16(line.parent));
            if (!parent) {
                throw std::invalid_argument("window definition: unknown parent in: " + line.text);
            }
            // Only the current form is searched, so the same control name may appear in two
            // different forms.
            if (current->Find(control.name)) {
                throw std::invalid_argument("window definition: name used twice: " + line.text);
            }
            // The parent is found by name among controls already added, so a parent must come
            // before its children in the text.
            control.parent = *parent;
        }
        control.tag = line.tag;
        control.left = line.left;
        control.top = line.top;
        control.width = line.width;
        control.height = line.height;
        for (const auto& [key, value] : line.options) ApplyOption(control, key, value, line.text);
        // On a Form line current was just set, so it is not null here, and the form is added as a
        // control of its own model.
        current->Add(std::move(control));
    }
    return forms;
}

namespace {

// The shipped text is parsed again on every call. A form missing from it raises logic_error,
// because that text is built in.
ControlModel ShippedForm(std::u16string_view name) {
    auto forms = ParseWindowDefinitions(kShippedDefinitions);
    auto found = forms.find(std::u16string(name));
    if (found == forms.end()) throw std::logic_error("window definition lacks a form");
    return found->second;
}

}  // namespace

ControlModel MainWindowDefinition() { return ShippedForm(u"TAudioMainForm"); }

ControlModel AboutWindowDefinition() { return ShippedForm(u"TAboutForm"); }

}  // namespace tonedeck
