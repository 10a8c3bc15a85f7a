#include "engine/data/json.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine::json {

bool IsArray(const Json& j) { return j.is_array(); }
bool IsObject(const Json& j) { return j.is_object(); }
bool IsNull(const Json& j) { return j.is_null(); }
bool IsString(const Json& j) { return j.is_string(); }
size_t Size(const Json& j) { return j.is_array() || j.is_object() ? j.size() : 0; }
const Json& At(const Json& j, size_t index) { return j.at(index); }
const Json* Find(const Json& j, std::string_view key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}
bool ToFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}
bool ToInt32(const Json& j, int& out) {
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int>(j.get<uint64_t>());
        return true;
    }
    if (!j.is_number_integer()) return false;
    const int64_t v = j.get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int>(v);
    return true;
}
std::string StringOr(const Json& j, std::string_view key, std::string fallback) {
    const Json* v = Find(j, key);
    return v && v->is_string() ? v->get<std::string>() : std::move(fallback);
}
std::vector<std::string> Keys(const Json& j) {
    std::vector<std::string> out;
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
    return out;
}
std::string TypeName(const Json& j) { return j.type_name(); }
std::string Dump(const Json& j) { return j.dump(); }

namespace {

// Builds the document from the parser's events, without recursion, and knows at every moment the
// JSON path of the value being read, so that every fault can be placed: a syntax error, a number
// no double holds, a key given twice, nesting beyond kMaxDepth.
class DomBuilder {
public:
    DomBuilder(std::string_view text, Json& root) : text_(text), root_(root) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(Json::number_integer_t v) { return Put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Put(v); }
    bool string(Json::string_t& v) { return Put(std::move(v)); }
    bool binary(Json::binary_t& v) { return Put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(Json::string_t& k) {
        Level& top = stack_.back();
        // One lookup both places the value and finds a key given twice.
        auto [it, inserted] = top.value->get_ref<Json::object_t&>().emplace(std::move(k), nullptr);
        top.key = &it->first;
        top.keyPending = true;
        if (!inserted) {
            Fail(Path(), "key '" + it->first + "' appears twice in one object");
            return false;
        }
        top.slot = &it->second;
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        std::string what = ex.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..."
        if (const size_t close = what.find("] "); what.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
            what.erase(0, close + 2);
        if (const size_t colon = what.find(": ");
            what.rfind("parse error at line ", 0) == 0 && colon != std::string::npos)
            what.erase(0, colon + 2);
        Fail(Path(), what, position);
        return false;
    }

    const std::string& error() const { return error_; }

private:
    struct Level {
        Json* value;
        const std::string* key = nullptr;  // objects: the key whose value comes next, or came last
        bool keyPending = false;
        Json* slot = nullptr;  // objects: where that value goes
    };

    // Where the next value goes: the root, an array's end or the pending key of an object.
    Json* Slot() {
        if (stack_.empty()) return &root_;
        Level& top = stack_.back();
        if (top.value->is_array()) {
            top.value->push_back(nullptr);
            return &top.value->back();
        }
        top.keyPending = false;
        return top.slot;
    }

    template <class V>
    bool Put(V&& v) {
        *Slot() = Json(std::forward<V>(v));
        return true;
    }

    bool Open(Json container) {
        if (stack_.size() >= kMaxDepth) {
            Fail(Path(), "arrays and objects are nested deeper than " + std::to_string(kMaxDepth) + " levels");
            return false;
        }
        Json* slot = Slot();
        *slot = std::move(container);
        stack_.push_back({slot, nullptr, false, nullptr});
        return true;
    }

    bool Close() {
        stack_.pop_back();
        return true;
    }

    static std::string Escaped(const std::string& key) {
        std::string out;
        for (char ch : key) {
            if (ch == '~') out += "~0";
            else if (ch == '/') out += "~1";
            else out += ch;
        }
        return out;
    }

    // Built only for a message: each open container's place in its parent (the parent's last
    // element, or the key it came under), then the place of the value the innermost reads next
    // ("" while an object waits for a key).
    std::string Path() const {
        std::string p;
        for (size_t i = 0; i + 1 < stack_.size(); ++i) {
            const Level& parent = stack_[i];
            p += "/" + (parent.value->is_array() ? std::to_string(parent.value->size() - 1) : Escaped(*parent.key));
        }
        if (!stack_.empty()) {
            const Level& top = stack_.back();
            if (top.value->is_array()) p += "/" + std::to_string(top.value->size());
            else if (top.keyPending) p += "/" + Escaped(*top.key);
        }
        return p.empty() ? "/" : p;
    }

    // With the place in the text where the parser gave one (its own faults); the path alone
    // otherwise (a duplicate key, the depth).
    void Fail(const std::string& path, const std::string& what, size_t position = std::string::npos) {
        if (!error_.empty()) return;
        if (position == std::string::npos) {
            error_ = path + ": " + what;
            return;
        }
        // The parser's position is just past the token it stopped at: the column is that token's last
        // character, as in nlohmann's own messages.
        size_t line = 1, column = 0;
        for (size_t i = 0; i < position && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 0;
            } else {
                ++column;
            }
        }
        error_ = path + ": line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
    }

    std::string_view text_;
    Json& root_;
    std::vector<Level> stack_;
    std::string error_;
};

}  // namespace

bool Parse(std::string_view text, Json& out, std::string& error) {
    Json root;
    DomBuilder builder(text, root);
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json,
                             /*strict=*/true, /*ignore_comments=*/true);
    } catch (const Json::exception& e) {
        // Not expected from a parse that reports through the handler; a message all the same.
        error = e.what();
        return false;
    }
    if (!ok) {
        error = builder.error().empty() ? "not valid JSON" : builder.error();
        return false;
    }
    out = std::move(root);
    return true;
}

}  // namespace engine::json
