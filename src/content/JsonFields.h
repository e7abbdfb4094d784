// JsonFields: typed, range-checked reads of the fields of a designer's JSON file. The first problem is
// kept as "file: field: expected what" (or "file: field "field": expected what"), escaped as one
// printable line; the field reads after it do nothing, so a loader reads on and asks ok() once at the end.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace suds::content {

// "path.key", or "key" at the top of the file.
std::string JoinField(const std::string& path, const std::string& key);
// "path[i]".
std::string IndexField(const std::string& path, size_t i);
// A float as the error messages write it.
std::string NumberText(float f);

// One name of a choice and what it stands for.
template <class T>
struct NamedValue {
    const char* name;
    T value;
};

class JsonFields {
public:
    using json = nlohmann::json;
    enum class Names {
        Plain,   // file: camera.pitch: expected ...
        Quoted,  // file: field "camera.pitch": expected ...
    };
    // The longest name Name() takes.
    static constexpr size_t kMaxNameLength = 40;

    JsonFields(std::string file, std::string* error, Names names = Names::Plain)
        : file_(std::move(file)), error_(error), names_(names) {}

    bool ok() const { return ok_; }
    // Keeps the first problem; always false, so a read can end with `return Fail(...)`.
    bool Fail(const std::string& field, const std::string& expected);

    // Fields of the object `obj` found at `path`: each is left as it is when the key is absent, and
    // a missing `required` one fails. `obj` that is not an object fails at `path`.
    const json* Field(const json& obj, const std::string& path, const std::string& key,
                      bool required = false);
    // A list of `min` to `max` entries (the error names them `what`); null when absent or refused.
    const json* List(const json& obj, const std::string& path, const std::string& key, bool required,
                     size_t min, size_t max, const char* what = "entries");
    void Int(const json& obj, const std::string& path, const std::string& key, int lo, int hi, int& out,
             bool required = false);
    void Float(const json& obj, const std::string& path, const std::string& key, float lo, float hi,
               float& out, bool required = false);
    void Bool(const json& obj, const std::string& path, const std::string& key, bool& out,
              bool required = false);
    // A name of 1 to kMaxNameLength characters.
    void Name(const json& obj, const std::string& path, const std::string& key, std::string& out,
              bool required);
    // One of `names`, kept as it is written.
    void OneOf(const json& obj, const std::string& path, const std::string& key,
               const std::vector<std::string>& names, std::string& out);
    // The value that one of `values`' names stands for; `expected` lists them for the error.
    template <class T, size_t N>
    void Choice(const json& obj, const std::string& path, const std::string& key, bool required,
                const NamedValue<T> (&values)[N], const std::string& expected, T& out) {
        const json* v = Field(obj, path, key, required);
        if (!v) return;
        if (v->is_string())
            for (const NamedValue<T>& named : values)
                if (v->get<std::string>() == named.name) {
                    out = named.value;
                    return;
                }
        Fail(JoinField(path, key), expected);
    }
    // A list of `n` numbers in lo..hi into out[0..n).
    void Vec(const json& obj, const std::string& path, const std::string& key, size_t n, float* out, float lo,
             float hi);
    // Three numbers in 0..1, red, green and blue, from `out` where absent; the colour is opaque.
    void Colour(const json& obj, const std::string& path, const std::string& key, Color& out);

    // Reads of a value already found, `field` naming it in the error.
    // A list of `n` numbers in lo..hi into out[0..n).
    bool Numbers(const json& v, const std::string& field, size_t n, float* out, float lo, float hi);
    // Three numbers in 0..1 as an opaque colour.
    bool Rgb(const json& v, const std::string& field, Color& out);
    // Any number a float holds.
    bool AnyFloat(const json& v, const std::string& field, float& out);
    // Any whole number an int holds.
    bool AnyInt(const json& v, const std::string& field, int& out);
    bool AnyBool(const json& v, const std::string& field, bool& out);
    bool AnyString(const json& v, const std::string& field, std::string& out);
    // A list read entry by entry with `readOne`, one of the Any reads.
    template <class T>
    bool AnyList(const json& v, const std::string& field, std::vector<T>& out,
                 bool (JsonFields::*readOne)(const json&, const std::string&, T&)) {
        if (!v.is_array()) return Fail(field, "an array");
        out.clear();
        for (size_t i = 0; i < v.size(); ++i) {
            T one{};
            if (!(this->*readOne)(v[i], IndexField(field, i), one)) return false;
            out.push_back(one);
        }
        return true;
    }

    // An object whose members are exactly the named ones (some optional): a misspelt member is
    // refused rather than silently left at its default.
    struct Member {
        const char* name;
        bool required;
        std::function<bool(const json&, const std::string&)> read;
    };
    bool Members(const json& v, const std::string& path, const std::vector<Member>& members);
    // Refuses a member of the object `obj` (found at `path`) that `names` does not list, so that a
    // misspelt optional field is not silently left at its default. Not an object: nothing to check.
    bool Known(const json& obj, const std::string& path, std::initializer_list<const char*> names);

private:
    std::string file_;
    std::string* error_;
    Names names_;
    bool ok_ = true;
};

}  // namespace suds::content
