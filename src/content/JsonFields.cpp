// JsonFields: typed, range-checked reads of the fields of a designer's JSON file.
#include "content/JsonFields.h"

#include <cfloat>
#include <climits>
#include <set>
#include <sstream>

#include "engine/util/Printable.h"

namespace suds::content {

// Turns parsed JSON values into checked C++ values and records the first problem as an error
// message naming the exact field. The keyed reads go through Field, which finds the key and yields
// null once a read has failed, so the output stays at its default; the checks then report to Fail.
// Values already in hand go through Numbers, Rgb and the Any reads, which return false on a
// refusal. Shared state is the ok_ flag, which Fail clears and nothing here sets again, so one
// object serves one load.
std::string JoinField(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

std::string IndexField(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// Stream formatting keeps six significant digits and drops trailing zeros, so a limit of 1 reads
// "1" in a message and 0.5 reads "0.5".
std::string NumberText(float f) {
    std::ostringstream s;
    s << f;
    return s.str();
}

// Both conditions matter: a later problem must not overwrite the first message, and error_ may be
// null when the caller wants no text.
bool JsonFields::Fail(const std::string& field, const std::string& expected) {
    if (ok_ && error_) {
        const std::string where = names_ == Names::Quoted ? "field \"" + field + "\"" : field;
        // Keys and names come from the file: a control character in one must not reach a terminal.
        *error_ = Printable(file_ + ": " + where + ": expected " + expected);
    }
    // Cleared even when no message is written, because Field, Numbers and Known test this flag to
    // stop.
    ok_ = false;
    return false;
}

// Null means either an absent optional key or a failure, and callers treat both alike by leaving
// their output alone. The pointer refers into `obj`, so it lasts only while `obj` is alive and
// unchanged.
const JsonFields::json* JsonFields::Field(const json& obj, const std::string& path, const std::string& key,
                                          bool required) {
    if (!ok_) return nullptr;
    if (!obj.is_object()) {
        Fail(path, "an object");
        return nullptr;
    }
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (required) Fail(JoinField(path, key), "a value (the field is missing)");
        return nullptr;
    }
    return &*it;
}

const JsonFields::json* JsonFields::List(const json& obj, const std::string& path, const std::string& key,
                                         bool required, size_t min, size_t max, const char* what) {
    const json* v = Field(obj, path, key, required);
    if (!v) return nullptr;
    // The type is tested first because size() also answers for other types: an object gives its
    // member count and a string gives 1.
    if (!v->is_array() || v->size() < min || v->size() > max) {
        Fail(JoinField(path, key),
             "a list of " + std::to_string(min) + " to " + std::to_string(max) + " " + what);
        return nullptr;
    }
    return v;
}

void JsonFields::Int(const json& obj, const std::string& path, const std::string& key, int lo, int hi,
                     int& out, bool required) {
    const json* v = Field(obj, path, key, required);
    if (!v) return;
    // An unsigned value above 2^63 would wrap to a negative one when read as signed.
    const bool tooBig =
        v->is_number_unsigned() && v->get<unsigned long long>() > static_cast<unsigned long long>(hi);
    // The type test comes first, since get on a string would throw. 3.0 is parsed as a
    // floating-point number and is refused, even though its value is whole.
    if (!v->is_number_integer() || tooBig || v->get<long long>() < lo || v->get<long long>() > hi) {
        Fail(JoinField(path, key), "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
        return;
    }
    out = v->get<int>();
}

void JsonFields::Float(const json& obj, const std::string& path, const std::string& key, float lo, float hi,
                       float& out, bool required) {
    const json* v = Field(obj, path, key, required);
    if (!v) return;
    // Compared as double, before rounding: with hi at 1, 1.00000001 is refused although it would
    // round to 1 as a float. The negated form also refuses NaN, which fails both comparisons.
    if (!v->is_number() || !(v->get<double>() >= lo && v->get<double>() <= hi)) {
        Fail(JoinField(path, key), "a number from " + NumberText(lo) + " to " + NumberText(hi));
        return;
    }
    out = v->get<float>();
}

void JsonFields::Bool(const json& obj, const std::string& path, const std::string& key, bool& out,
                      bool required) {
    if (const json* v = Field(obj, path, key, required)) AnyBool(*v, JoinField(path, key), out);
}

void JsonFields::Name(const json& obj, const std::string& path, const std::string& key, std::string& out,
                      bool required) {
    const json* v = Field(obj, path, key, required);
    if (!v) return;
    if (!v->is_string() || v->get<std::string>().empty() || v->get<std::string>().size() > kMaxNameLength) {
        Fail(JoinField(path, key), "a name of 1 to " + std::to_string(kMaxNameLength) + " characters");
        return;
    }
    out = v->get<std::string>();
}

// The match is exact, including case. A value that is not a string ends in the same error as an
// unknown name.
void JsonFields::OneOf(const json& obj, const std::string& path, const std::string& key,
                       const std::vector<std::string>& names, std::string& out) {
    const json* v = Field(obj, path, key, false);
    if (!v) return;
    if (v->is_string())
        for (const std::string& n : names)
            if (v->get<std::string>() == n) {
                out = n;
                return;
            }
    std::string list;
    // Builds the quoted list for the message: names a and b give "a", "b", with the comma added
    // only once the list has text.
    for (const std::string& n : names) list += (list.empty() ? "\"" : ", \"") + n + "\"";
    Fail(JoinField(path, key), "one of " + list);
}

void JsonFields::Vec(const json& obj, const std::string& path, const std::string& key, size_t n, float* out,
                     float lo, float hi) {
    if (const json* v = Field(obj, path, key, false)) Numbers(*v, JoinField(path, key), n, out, lo, hi);
}

void JsonFields::Colour(const json& obj, const std::string& path, const std::string& key, Color& out) {
    // Seeded from `out` so that an absent key keeps its red, green and blue. Alpha still becomes 1
    // in that case: a default of 0.2, 0.4, 0.6 with alpha 0.5 comes back opaque.
    float c[3] = {out.r, out.g, out.b};
    Vec(obj, path, key, 3, c, 0, 1);
    out = Color{c[0], c[1], c[2], 1};
}

// The length must be exactly `n`, and `out` must have room for that many. Entries are written as
// they pass, so a failure at index 2 leaves the first two already replaced.
bool JsonFields::Numbers(const json& v, const std::string& field, size_t n, float* out, float lo, float hi) {
    if (!ok_) return false;
    if (!v.is_array() || v.size() != n) return Fail(field, "a list of " + std::to_string(n) + " numbers");
    for (size_t i = 0; i < n; ++i) {
        const json& e = v[i];
        if (!e.is_number() || !(e.get<double>() >= lo && e.get<double>() <= hi))
            return Fail(IndexField(field, i), "a number from " + NumberText(lo) + " to " + NumberText(hi));
        out[i] = e.get<float>();
    }
    return true;
}

bool JsonFields::Rgb(const json& v, const std::string& field, Color& out) {
    float c[3] = {1, 1, 1};
    // Reads into a local array first, so a bad third component leaves `out` untouched.
    if (!Numbers(v, field, 3, c, 0, 1)) return false;
    out = Color{c[0], c[1], c[2], 1};
    return true;
}

bool JsonFields::AnyFloat(const json& v, const std::string& field, float& out) {
    if (!v.is_number()) return Fail(field, "a number");
    const double d = v.get<double>();
    // Checked while still a double, because converting a value beyond the float range is
    // undefined; 1e39 is refused here.
    if (d > FLT_MAX || d < -FLT_MAX) return Fail(field, "a number within the float range");
    out = static_cast<float>(d);
    return true;
}

bool JsonFields::AnyInt(const json& v, const std::string& field, int& out) {
    if (!v.is_number_integer()) return Fail(field, "a whole number");
    // Read as a signed number, a whole number above 2^63 would wrap to a negative one.
    if (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(INT_MAX))
        return Fail(field, "a whole number within the int range");
    // Anything left fits a signed 64-bit number, so the plain comparison below is enough:
    // -3000000000 is refused there.
    const auto n = v.get<long long>();
    if (n > INT_MAX || n < INT_MIN) return Fail(field, "a whole number within the int range");
    out = static_cast<int>(n);
    return true;
}

bool JsonFields::AnyBool(const json& v, const std::string& field, bool& out) {
    if (!v.is_boolean()) return Fail(field, "true or false");
    out = v.get<bool>();
    return true;
}

bool JsonFields::AnyString(const json& v, const std::string& field, std::string& out) {
    if (!v.is_string()) return Fail(field, "a string");
    out = v.get<std::string>();
    return true;
}

// Reads members in the order of `members`, not of the file, and stops at the first false. An
// absent optional member never has its `read` called.
bool JsonFields::Members(const json& v, const std::string& path, const std::vector<Member>& members) {
    if (!v.is_object()) return Fail(path, "an object");
    std::set<std::string> known;
    for (const Member& m : members) {
        known.insert(m.name);
        const std::string field = path + "." + m.name;
        auto it = v.find(m.name);
        if (it == v.end()) {
            if (m.required) return Fail(field, "to be present");
            continue;
        }
        if (!m.read(*it, field)) return false;
    }
    // Runs after the reads, so a misspelt required member is reported as the correct name being
    // absent, and only a misspelt optional one is reported here under its own spelling.
    for (auto it = v.begin(); it != v.end(); ++it)
        if (!known.count(it.key())) return Fail(path + "." + it.key(), "no such field (misspelt?)");
    return true;
}

bool JsonFields::Known(const json& obj, const std::string& path, std::initializer_list<const char*> names) {
    // Returning ok_ passes an earlier failure on to the caller; a value that is not an object
    // otherwise counts as a pass.
    if (!ok_ || !obj.is_object()) return ok_;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = false;
        for (const char* n : names) known = known || it.key() == n;
        if (!known) return Fail(JoinField(path, it.key()), "no such field (misspelt?)");
    }
    return true;
}

}  // namespace suds::content
