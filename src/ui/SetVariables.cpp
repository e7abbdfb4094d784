// SetVariables: the rows of each asset class, parsing, the all-or-nothing save and clearing.
#include "ui/SetVariables.h"

#include <charconv>
#include <cmath>
#include <typeinfo>

#include "core/BoolVariable.h"
#include "core/ClampVariable.h"
#include "core/FloatListVariable.h"
#include "core/FloatVariable.h"
#include "core/IntListVariable.h"
#include "core/IntVariable.h"
#include "core/NumberText.h"
#include "core/StringVariable.h"
#include "core/UpgradeVariable.h"
#include "engine/Log.h"
#include "ui/ListLayout.h"

namespace suds {

namespace {

using Kind = SetVariables::RowKind;
using Value = SetVariables::Value;

// Builds an edit form for one variable asset and writes the typed values back. Set calls RowsOf,
// which turns the asset into rows holding a label, a kind and read and write functions; AddRow
// then creates one input object per row. SaveVariables parses every field first and writes only if
// all of them are good, then clears and closes the form. The lists rows_ and inputFields run in
// parallel, so the same index must mean the same row in both.
template <class T>
std::shared_ptr<T> As(const std::shared_ptr<VariableAsset>& asset) {
    if (!asset) return nullptr;
    const VariableAsset& held = *asset;
    // Compares the exact class, so an asset of a derived class does not match its base. This keeps
    // the order of the checks in RowsOf from mattering.
    if (typeid(held) != typeid(T)) return nullptr;
    return std::static_pointer_cast<T>(asset);
}

// The row template's layout is fixed by position: child 0 carries the input field and child 1 the
// label. A missing row or child gives null, which the callers check.
InputField* FieldOf(GameObject* row) {
    if (!row || row->transform()->childCount() < 1) return nullptr;
    return row->transform()->GetChild(0)->GetComponent<InputField>();
}

TextLabel* LabelOf(GameObject* row) {
    if (!row || row->transform()->childCount() < 2) return nullptr;
    return row->transform()->GetChild(1)->GetComponent<TextLabel>();
}

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Integer:
            return "a whole number";
        case Kind::Decimal:
            return "a decimal number";
        case Kind::Text:
            break;
    }
    return "text";
}

void ArrangeRows(Transform* content) {
    if (auto* layout = content ? content->GetComponent<ListLayout>() : nullptr) layout->Arrange();
}

}  // namespace

// Gives the value in the type that belongs to the kind, or nothing if the text does not fit it.
// The row writers rely on this pairing, since they take exactly that type out of the value.
std::optional<Value> SetVariables::Parse(RowKind kind, const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (kind == RowKind::Text) return Value{text};
    if (kind == RowKind::Integer) {
        int v = 0;
        auto [end, ec] = std::from_chars(first, last, v);
        // The whole text has to be used up: "12a" stops at the letter and "3.5" at the point, so
        // both are refused. Empty text, a leading space or a leading plus sign fails as well, and
        // so does a number too large for int.
        if (ec != std::errc() || end != last) return std::nullopt;
        return Value{v};
    }
    float v = 0;
    auto [end, ec] = std::from_chars(first, last, v);
    // Out of range (an overflow to infinity, or a value too small to hold) is refused like a typo,
    // and so are "nan" and "inf": no designer value means them, and a limit of infinity stalls play.
    if (ec != std::errc() || end != last || !std::isfinite(v)) return std::nullopt;
    return Value{v};
}

std::string SetVariables::Format(float value) {
    // Plain digits, never an exponent: the decimal row takes no 'e' or '+', and what it shows must
    // save back unchanged.
    return NumberText::Format(value);
}

// Chooses the rows by the asset's class and returns an empty list for a null asset or a class not
// handled here, which Set reports. The row functions hold raw pointers to the asset's fields, so
// they are valid only while the asset lives; the keep step at the end takes care of that.
std::vector<SetVariables::Row> SetVariables::RowsOf(const std::shared_ptr<VariableAsset>& asset) {
    auto intRow = [](std::string label, int* field) {
        return Row{std::move(label),
                   Kind::Integer,
                   std::to_string(*field),
                   "",
                   [field] { return std::to_string(*field); },
                   [field](const Value& v) { *field = std::get<int>(v); },
                   {}};
    };
    auto floatRow = [](std::string label, float* field) {
        return Row{std::move(label),
                   Kind::Decimal,
                   Format(*field),
                   "",
                   [field] { return Format(*field); },
                   [field](const Value& v) { *field = std::get<float>(v); },
                   {}};
    };
    auto textRow = [](std::string label, std::string* field) {
        return Row{std::move(label),
                   Kind::Text,
                   *field,
                   "",
                   [field] { return *field; },
                   [field](const Value& v) { *field = std::get<std::string>(v); },
                   {}};
    };
    // The rows point into the asset; each keeps it alive for as long as the row exists.
    auto keep = [](Row row, std::shared_ptr<VariableAsset> owner) {
        // The old function is moved into the new one together with a shared pointer to the asset.
        // The pointer is never used in the call; holding it is what keeps the field addresses
        // valid.
        row.read = [read = std::move(row.read), owner] { return read(); };
        row.write = [write = std::move(row.write), owner](const Value& v) { write(v); };
        return row;
    };
    // List elements are written in place; a list that has since become shorter is not written past.
    auto elementRows = [](auto& list, Kind kind, std::vector<Row>& rows) {
        using Element = std::decay_t<decltype(list[0])>;
        for (size_t i = 0; i < list.size(); ++i) {
            // Holds the address of the list and an index rather than the address of an element,
            // because a list that grows may move its elements.
            auto* values = &list;
            Row row{"Value " + std::to_string(i),
                    kind,
                    kind == Kind::Integer ? std::to_string(list[i]) : Format(static_cast<float>(list[i])),
                    "",
                    [values, i, kind]() -> std::string {
                        // An element that no longer exists reads as empty text. SaveVariables then
                        // sees the same text before and after the write and logs no change.
                        if (i >= values->size()) return "";
                        return kind == Kind::Integer ? std::to_string((*values)[i])
                                                     : Format(static_cast<float>((*values)[i]));
                    },
                    [values, i](const Value& v) {
                        if (i >= values->size()) return;
                        // Decided at compile time, so each list type compiles only the branch that
                        // matches its element type.
                        if constexpr (std::is_same_v<Element, int>) {
                            (*values)[i] = std::get<int>(v);
                        } else {
                            (*values)[i] = std::get<float>(v);
                        }
                    },
                    {}};
            rows.push_back(std::move(row));
        }
    };

    std::vector<Row> rows;
    if (auto v = As<IntListVariable>(asset)) {
        rows.push_back(intRow("ID", &v->Id));
        elementRows(v->Value, Kind::Integer, rows);
    } else if (auto v = As<FloatListVariable>(asset)) {
        rows.push_back(intRow("ID", &v->Id));
        elementRows(v->Value, Kind::Decimal, rows);
    } else if (auto v = As<BoolVariable>(asset)) {
        rows.push_back(intRow("ID", &v->Id));
        bool* field = &v->Value;
        // The field starts empty and shows the hint instead of the current value. Left empty, it
        // is skipped on save and the flag stays as it is; any whole number other than 0 sets it to
        // true.
        rows.push_back(Row{"Value",
                           Kind::Integer,
                           "",
                           "0 or 1",
                           [field] { return std::string(*field ? "1" : "0"); },
                           [field](const Value& x) { *field = std::get<int>(x) != 0; },
                           {}});
    } else if (auto v = As<ClampVariable>(asset)) {
        rows.push_back(intRow("ID", &v->Id));
        rows.push_back(floatRow("Max Value", &v->MaxValue));
        rows.push_back(floatRow("Min Value", &v->MinValue));
    } else if (auto v = As<FloatVariable>(asset)) {
        rows.push_back(intRow("ID", &v->Id));
        rows.push_back(floatRow("Value", &v->Value));
    } else if (auto v = As<IntVariable>(asset)) {
        rows.push_back(intRow("ID", &v->Id));
        rows.push_back(intRow("Value", &v->Value));
    } else if (auto v = As<StringVariable>(asset)) {
        rows.push_back(intRow("ID", &v->Id));
        rows.push_back(textRow("Value", &v->Value));
    } else if (auto v = As<UpgradeVariable>(asset)) {
        rows.push_back(textRow("Name", &v->UpgradeName));
        rows.push_back(intRow("Upgrade Max Level", &v->UpgradeMaxLevel));
        rows.push_back(floatRow("Initial Price", &v->InitialPrice));
        rows.push_back(floatRow("Initial Value", &v->InitialValue));
        rows.push_back(floatRow("Increase Per Level", &v->increasePerLevel));
        rows.push_back(floatRow("Increase Of Increase", &v->increaseOfIncrease));
        // The prices follow the named fields as "Value 0", "Value 1" and so on, one row per
        // element present now; the form changes elements but does not add or remove them.
        elementRows(v->upgradePrices, Kind::Decimal, rows);
    }
    // Done in one place for all classes, so a newly added row kind gets its share of the asset
    // without extra code.
    for (Row& row : rows) row = keep(std::move(row), asset);
    return rows;
}

void SetVariables::Set(const std::shared_ptr<VariableAsset>& currentVariable) {
    // Stored even when null, so that SaveVariables names the asset now open and not the one
    // before.
    privateVariable = currentVariable;
    if (TextLabel* label = nameText.Get()) label->text = currentVariable ? currentVariable->name : "";
    // The rows of an asset opened before go first, so they never stay on screen under the new ones.
    ClearAll();
    if (!currentVariable) {
        LogWarning("SetVariables: no asset to edit");
        return;
    }
    std::vector<Row> rows = RowsOf(currentVariable);
    if (rows.empty()) {
        LogWarning("SetVariables: " + currentVariable->name + " is of a class the form cannot edit");
        return;
    }
    if (!inputAreaPrefab || !content) {
        LogError("SetVariables: inputAreaPrefab or content is not set; no rows for " + currentVariable->name);
        return;
    }
    for (Row& row : rows) AddRow(std::move(row));
    // The layout does not notice new children by itself, so it is arranged once after the last row
    // is in.
    ArrangeRows(content.Get());
}

void SetVariables::AddRow(Row row) {
    GameObject* obj = Instantiate(inputAreaPrefab.Get(), content.Get());
    // The copy is switched on explicitly, so the template itself may be kept inactive.
    obj->SetActive(true);
    if (InputField* field = FieldOf(obj)) {
        if (row.kind == RowKind::Integer) field->contentType = InputField::ContentType::IntegerNumber;
        if (row.kind == RowKind::Decimal) field->contentType = InputField::ContentType::DecimalNumber;
        if (!row.placeholder.empty()) field->placeholder = row.placeholder;
        field->SetTextWithoutNotify(row.initial);
    } else {
        LogError("SetVariables: the input row template has no input field on its first child");
    }
    if (TextLabel* label = LabelOf(obj)) {
        label->text = row.label;
        // Remembered before any marking, so MarkRow can restore the colour the template came with.
        row.labelColor = label->color;
    } else {
        LogError("SetVariables: the input row template has no label on its second child");
    }
    // Both lists grow here even if the field or label is missing, because skipping one would shift
    // the index of every later row.
    inputFields.emplace_back(obj);
    rows_.push_back(std::move(row));
}

// A row without an input field answers with empty text, which SaveVariables treats as leave
// unchanged.
std::string SetVariables::FieldText(size_t row) const {
    InputField* field = FieldOf(inputFields[row].Get());
    return field ? field->text() : std::string();
}

void SetVariables::MarkRow(size_t row, bool marked) {
    if (TextLabel* label = LabelOf(inputFields[row].Get()))
        label->color = marked ? markedColor : rows_[row].labelColor;
}

void SetVariables::SaveVariables() {
    const std::string assetName = privateVariable ? privateVariable->name : "";
    // Every row is checked before any is written, so a typo never leaves a half-edited asset.
    std::vector<std::optional<Value>> parsed(rows_.size());
    bool allGood = true;
    for (size_t i = 0; i < rows_.size() && i < inputFields.size(); ++i) {
        const std::string text = FieldText(i);
        // An empty field means keep the stored value, so it is no error. Its mark from an earlier
        // attempt is removed and its parsed entry stays unset, which the write loop skips.
        if (text.empty()) {
            MarkRow(i, false);
            continue;
        }
        parsed[i] = Parse(rows_[i].kind, text);
        // Also clears the mark of a row that has been corrected since the last attempt.
        MarkRow(i, !parsed[i]);
        if (!parsed[i]) {
            allGood = false;
            // The loop goes on after a bad row, so one attempt marks all wrong entries.
            LogWarning("SetVariables: " + assetName + " \"" + rows_[i].label + "\": '" + text + "' is not " +
                       KindName(rows_[i].kind) + "; nothing was saved");
        }
    }
    // The form stays open with the typed texts and marks in place, ready for another attempt.
    if (!allGood) return;

    for (size_t i = 0; i < parsed.size(); ++i) {
        if (!parsed[i]) continue;
        // Read through the same function before and after the write, so the log shows the value as
        // stored and formatted rather than as typed. Typing 07 over a stored 7 changes nothing and
        // logs nothing.
        const std::string before = rows_[i].read();
        rows_[i].write(*parsed[i]);
        const std::string after = rows_[i].read();
        if (after != before)
            LogInfo("SetVariables: " + assetName + " \"" + rows_[i].label + "\" " + before + " -> " + after);
    }
    ClearAll();
    gameObject()->SetActive(false);
}

// Empties the form but leaves privateVariable and the name label alone. It is used before new rows
// are built and whenever the form closes.
void SetVariables::ClearAll() {
    if (Transform* t = content.Get()) {
        // Switched off at once and destroyed at the end of the frame: rows built in the same frame
        // are laid out without the old ones, and an edit being typed ends cleanly.
        for (int i = t->childCount() - 1; i >= 0; --i) {
            GameObject* child = t->GetChild(i)->gameObject();
            child->SetActive(false);
            Destroy(child);
        }
    }
    inputFields.clear();
    // Dropping the rows also releases their shared hold on the asset.
    rows_.clear();
}

// Closes the form without parsing or writing, so whatever was typed is dropped.
void SetVariables::Back() {
    ClearAll();
    gameObject()->SetActive(false);
}

}  // namespace suds
