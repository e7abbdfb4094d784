// SetVariables: the developer page's form; one input row per field of the asset being edited.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/VariableAsset.h"
#include "engine/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"

namespace suds {

// Edits change the asset in memory only; nothing is written to the preferences store.
class SetVariables : public ComponentT<SetVariables> {
public:
    enum class RowKind { Integer, Decimal, Text };

    // One input row: child 0 a text input field, child 1 its label.
    Ref<GameObject> inputAreaPrefab;
    Ref<TextLabel> nameText;
    Ref<Transform> content;
    std::shared_ptr<VariableAsset> privateVariable;
    // The rows in creation order; a row's place here is its field index.
    std::vector<Ref<GameObject>> inputFields;
    // The label colour of a row whose text is not a number of its kind.
    Color markedColor{0.93f, 0.2f, 0.2f, 1.f};

    // Clears the rows of the asset edited before, then builds one row per field of `currentVariable`.
    void Set(const std::shared_ptr<VariableAsset>& currentVariable);
    // Checks every row first and writes all of them or none: a row whose text does not parse is
    // marked and logged, and the form stays open. Empty rows keep their field's value. Once the rows
    // are written the form is cleared and closed.
    void SaveVariables();
    void ClearAll();
    void Back();

    // What a row of that kind makes of its text; nothing when the text is not a number of that kind
    // (or is out of the type's range, or not finite).
    using Value = std::variant<int, float, std::string>;
    static std::optional<Value> Parse(RowKind kind, const std::string& text);
    // The decimal form of a number: the shortest plain digits (no exponent) that read back to the
    // same float.
    static std::string Format(float value);

private:
    struct Row {
        std::string label;
        RowKind kind = RowKind::Text;
        std::string initial;
        std::string placeholder;
        std::function<std::string()> read;  // the field's current value, for the log
        std::function<void(const Value&)> write;
        Color labelColor;  // as the template has it, to take a mark off again
    };
    static std::vector<Row> RowsOf(const std::shared_ptr<VariableAsset>& asset);
    void AddRow(Row row);
    std::string FieldText(size_t row) const;
    void MarkRow(size_t row, bool marked);

    std::vector<Row> rows_;  // beside inputFields
};

}  // namespace suds
