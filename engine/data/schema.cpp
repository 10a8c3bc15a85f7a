/*
 * Turns JSON from content files into typed fields, and loosely typed arguments into the type a
 * method expects. ReadFields walks an object's keys, finds the FieldDesc for each and runs its
 * read function, which leads to the ReadValue overload for the field's type; nested records come
 * back to ReadFields. Problems go to the ReadContext instead of stopping the walk, so one pass can
 * report many. References to other objects are queued and filled in later.
 */
#include "engine/data/schema.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {
namespace {
// The text "abc" read as an int gives: expected an integer, found string "abc". Returning void
// lets a reader report and leave in one return statement.
void Expected(ReadContext& c, std::string_view what, const Json& j) {
    c.Error("expected " + std::string(what) + ", found " + std::string(j.type_name()) + " " + j.dump());
}
// N comes from the caller's array, and the JSON length must match it exactly. On false, out may be
// partly filled, so callers copy it to the field only on true and a field never gets half a
// vector.
template <size_t N>
bool ReadFloats(const Json& j, float (&out)[N], ReadContext& c, std::string_view what) {
    if (!j.is_array() || j.size() != N) {
        Expected(c, what, j);
        return false;
    }
    for (size_t i = 0; i < N; ++i) {
        if (!json::ToFloat(j[i], out[i])) {
            Expected(c, what, j);
            return false;
        }
    }
    return true;
}
}  // namespace

void ReadValue(const Json& j, bool& v, ReadContext& c) {
    if (!j.is_boolean()) return Expected(c, "true or false", j);
    v = j.get<bool>();
}

void ReadValue(const Json& j, int& v, ReadContext& c) {
    if (j.is_number_integer()) {
        // Unsigned ones too: 2^64 - 1 must not pass for -1.
        if (!json::ToInt32(j, v)) return Expected(c, "a 32-bit integer", j);
        return;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // A whole-valued float such as 3.0 is taken as 3, while 2.5 is refused. The 2e9 limit lies
        // below 2147483647, which keeps the cast within int.
        if (std::floor(d) == d && std::abs(d) < 2e9) {
            v = static_cast<int>(d);
            return;
        }
    }
    Expected(c, "an integer", j);
}

void ReadValue(const Json& j, float& v, ReadContext& c) {
    if (!j.is_number()) return Expected(c, "a number", j);
    if (!json::ToFloat(j, v)) return Expected(c, "a number within the range of a float", j);
}

void ReadValue(const Json& j, double& v, ReadContext& c) {
    if (!j.is_number()) return Expected(c, "a number", j);
    v = j.get<double>();
}

void ReadValue(const Json& j, std::string& v, ReadContext& c) {
    if (!j.is_string()) return Expected(c, "a string", j);
    v = j.get<std::string>();
}

void ReadValue(const Json& j, Vector2& v, ReadContext& c) {
    float f[2];
    if (ReadFloats(j, f, c, "[x, y]")) v = {f[0], f[1]};
}

void ReadValue(const Json& j, Vector3& v, ReadContext& c) {
    float f[3];
    if (ReadFloats(j, f, c, "[x, y, z]")) v = {f[0], f[1], f[2]};
}

void ReadValue(const Json& j, Vector4& v, ReadContext& c) {
    float f[4];
    if (ReadFloats(j, f, c, "[x, y, z, w]")) v = {f[0], f[1], f[2], f[3]};
}

void ReadValue(const Json& j, Color& v, ReadContext& c) {
    // [r, g, b], [r, g, b, a] (0..1) or "#rrggbb" / "#rrggbbaa".
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        auto hex = [](char ch) -> int {
            if (ch >= '0' && ch <= '9') return ch - '0';
            if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
            if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
            return -1;
        };
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float ch[4] = {1, 1, 1, 1};
            // Each step reads two hex digits after the '#', and i / 2 is the channel. "#ff8000"
            // gives 255, 128 and 0, so about 1, 0.502 and 0; alpha stays 1 because the loop ends
            // before a fourth pair.
            for (size_t i = 0; i + 1 < s.size(); i += 2) {
                const int hi = hex(s[i + 1]), lo = hex(s[i + 2]);
                if (hi < 0 || lo < 0) return Expected(c, "a colour \"#rrggbb\"", j);
                ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
            }
            v = {ch[0], ch[1], ch[2], ch[3]};
            return;
        }
        return Expected(c, "a colour \"#rrggbb\"", j);
    }
    if (j.is_array() && j.size() == 3) {
        float f[3];
        if (ReadFloats(j, f, c, "[r, g, b]")) v = {f[0], f[1], f[2], 1};
        return;
    }
    // Whatever is neither a string nor a three-entry array lands here, so this call also reports
    // wrong types and lengths.
    float f[4];
    if (ReadFloats(j, f, c, "a colour [r, g, b, a]")) v = {f[0], f[1], f[2], f[3]};
}

void ReadValue(const Json& j, Quaternion& v, ReadContext& c) {
    Vector3 e;
    float f[3];
    if (!ReadFloats(j, f, c, "Euler angles [x, y, z] in degrees")) return;
    e = {f[0], f[1], f[2]};
    v = math::Euler(e);
}

// Null and an empty string both mean no reference and leave the field untouched. Other paths are
// queued, as the target may stand later in the file and not be built yet.
void ReadObjectPath(const Json& j, ReadContext& c, ReadContext::Resolver resolver) {
    if (j.is_null()) return;
    if (!j.is_string()) return Expected(c, "an object path", j);
    std::string path = j.get<std::string>();
    if (path.empty()) return;
    c.DeferReference(std::move(path), std::move(resolver));
}

void ReadValue(const Json& j, Ref<GameObject>& v, ReadContext& c) {
    // The resolver holds a reference to the field itself, so the field must stay at its address
    // until the resolver runs. Vector entries do, since the vector is resized before they are
    // read.
    ReadObjectPath(j, c, [&v](GameObject* target, ReadContext&) { v = Ref<GameObject>(target); });
}

// The way a number is written picks its type: 3 becomes an int, 3.0 a float, and ConvertArg can
// bridge the two later. A refused value is reported and yields the same empty Arg as null.
Arg ArgFromJson(const Json& j, ReadContext& c) {
    if (j.is_null()) return std::monostate{};
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer()) {
        int i = 0;
        if (json::ToInt32(j, i)) return i;
        Expected(c, "a 32-bit integer argument", j);
        return std::monostate{};
    }
    if (j.is_number_float()) {
        float f = 0;
        if (json::ToFloat(j, f)) return f;
        Expected(c, "an argument within the range of a float", j);
        return std::monostate{};
    }
    if (j.is_string()) return j.get<std::string>();
    Expected(c, "a bool, number or string argument", j);
    return std::monostate{};
}

void ReadValue(const Json& j, Arg& v, ReadContext& c) { v = ArgFromJson(j, c); }

bool ReadEnumName(const Json& j, std::string& name, ReadContext& c) {
    if (!j.is_string()) {
        Expected(c, "a name", j);
        return false;
    }
    name = j.get<std::string>();
    return true;
}

std::string ArgToString(const Arg& a) {
    struct V {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return std::to_string(f); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    };
    return std::visit(V{}, a);
}

namespace {
std::string NumberText(double v) {
    if (std::isinf(v)) return v > 0 ? "infinity" : "-infinity";
    // std::to_string writes six decimals, so 2.500000 is cut to 2.5, and 3.000000 to "3." and then
    // 3. The point stops the trimming, so 100 keeps its zeros.
    std::string t = std::to_string(v);
    t.erase(t.find_last_not_of('0') + 1);
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t;
}
}  // namespace

// Schema::Range runs this before the field's reader and skips the reader on false, which is how
// the field keeps its default.
bool InRange(const Json& j, double lo, double hi, ReadContext& c) {
    if (j.is_array()) {
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            ReadContext::Segment seg(c, i);
            // The call stands before ok so that && cannot skip it: with limits 0 to 1, [5, 0, 7]
            // reports entries 0 and 2.
            ok = InRange(j[i], lo, hi, c) && ok;
        }
        return ok;
    }
    if (!j.is_number()) return true;  // the field's own reader reports the wrong type
    const double v = j.get<double>();
    if (v >= lo && v <= hi) return true;
    std::string expected;
    if (std::isinf(hi)) expected = "at least " + NumberText(lo);
    else if (std::isinf(lo)) expected = "at most " + NumberText(hi);
    else expected = NumberText(lo) + " to " + NumberText(hi);
    c.Error("value " + NumberText(v) + " is out of range: expected " + expected);
    return false;
}

// On true, out holds exactly the alternative that want names, which the std::get in Schema's
// method wrappers depends on; on false it is untouched. None accepts and drops any argument, and
// strings are not parsed into numbers.
bool ConvertArg(const Arg& in, ArgType want, Arg& out) {
    switch (want) {
        case ArgType::None: out = std::monostate{}; return true;
        case ArgType::Bool:
            if (auto* b = std::get_if<bool>(&in)) {
                out = *b;
                return true;
            }
            if (std::holds_alternative<std::monostate>(in)) {
                out = false;
                return true;
            }
            if (auto* i = std::get_if<int>(&in)) {
                out = *i != 0;
                return true;
            }
            return false;
        case ArgType::Int:
            if (auto* i = std::get_if<int>(&in)) {
                out = *i;
                return true;
            }
            if (auto* f = std::get_if<float>(&in)) {
                if (std::floor(*f) == *f) {
                    out = static_cast<int>(*f);
                    return true;
                }
                return false;
            }
            if (std::holds_alternative<std::monostate>(in)) {
                out = 0;
                return true;
            }
            return false;
        case ArgType::Float:
            if (auto* f = std::get_if<float>(&in)) {
                out = *f;
                return true;
            }
            if (auto* i = std::get_if<int>(&in)) {
                out = static_cast<float>(*i);
                return true;
            }
            if (std::holds_alternative<std::monostate>(in)) {
                out = 0.f;
                return true;
            }
            return false;
        case ArgType::String:
            if (auto* s = std::get_if<std::string>(&in)) {
                out = *s;
                return true;
            }
            if (std::holds_alternative<std::monostate>(in)) {
                out = std::string();
                return true;
            }
            return false;
    }
    return false;
}

// Of two fields with the same name the first wins. The pointer goes into the vector, so it is good
// only until fields changes.
const FieldDesc* SchemaData::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodDesc* SchemaData::FindMethod(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

// Walks the JSON's keys, not the fields, so a field the JSON leaves out keeps its value. object
// must be of the class the schema describes, since the field readers cast it unchecked.
void SchemaData::ReadFields(void* object, const Json& j, ReadContext& c,
                            std::initializer_list<std::string_view> skip) const {
    if (!j.is_object()) return Expected(c, "an object", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        bool skipped = false;
        for (auto s : skip) skipped |= (s == key);
        if (skipped) continue;
        ReadContext::Segment seg(c, key);
        const FieldDesc* f = FindField(key);
        if (!f) {
            c.Error("unknown field '" + key + "'");
            continue;
        }
        // Checked before reading because the vector reader accepts any length. A mismatch leaves
        // the whole table as it was.
        if (f->length >= 0 && (!it->is_array() || static_cast<int>(it->size()) != f->length)) {
            c.Error("table of the wrong length: expected " + std::to_string(f->length) + " entries, found " +
                    (it->is_array() ? std::to_string(it->size()) : std::string(it->type_name())));
            continue;
        }
        f->read(object, *it, c);
    }
}

}  // namespace engine
