#include "common/label_value.h"

#include <vector>

#include "common/integer_field.h"
#include "common/value_fields.h"

namespace tonedeck {

// Each numeric field that is given is parsed on its own; one that is no integer leaves its member
// empty, and only the first such field is kept in badNumber. Example: for "Play,12,zz", upColor is
// 12, downColor stays empty and badNumber is "zz".
LabelFields ParseLabelFields(std::u16string_view value) {
    const std::vector<std::u16string> fields = SplitFields(value);
    LabelFields label;
    label.caption = FieldOrEmpty(fields, 0);
    if (FieldGiven(fields, 3)) label.fontName = fields[3];
    struct Number {
        std::size_t field;
        std::optional<int32_t>* value;
    };
    const Number numbers[] = {{1, &label.upColor}, {2, &label.downColor}, {4, &label.fontSize},
                              {5, &label.left},    {6, &label.top},       {7, &label.width},
                              {8, &label.height}};
    for (const Number& number : numbers) {
        if (!FieldGiven(fields, number.field)) continue;
        *number.value = ParseIntegerField(fields[number.field]);
        if (!*number.value && !label.badNumber) label.badNumber = fields[number.field];
    }
    return label;
}

}  // namespace tonedeck
