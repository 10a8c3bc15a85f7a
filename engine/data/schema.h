#pragma once
// Reflection of authored fields and callable methods. Each class describes itself once:
//
//   void Enemy::Describe(Schema<Enemy>& s) {
//       s.Field("toughForBullets", &Enemy::toughForBullets)
//        .Field("weapon1", &Enemy::weapon1)            // Ref<GameObject>
//        .Method("EndAttack", &Enemy::EndAttack);       // called by clip events
//   }
//
// Field types: bool, int, float, double, string, vectors, colours, quaternions (Euler degrees),
// enums with EnumNames, std::vector / std::array, nested records with a Describe of their own,
// Ref<GameObject>, Ref<SomeComponent>, Asset<T> of a registered kind, and action lists.
#include <array>
#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/asset.h"
#include "engine/data/json.h"
#include "engine/data/read_context.h"

namespace engine {

// The argument of a method called by name (button bindings, clip events, action lists).
using Arg = std::variant<std::monostate, bool, int, float, std::string>;
enum class ArgType { None, Bool, Int, Float, String };
std::string ArgToString(const Arg& a);
Arg ArgFromJson(const Json& j, ReadContext& ctx);

// Enum fields read their values by name: specialise EnumNames<E> with
//   static constexpr std::pair<std::string_view, E> values[] = {{"Walker", Kind::Walker}, ...};
template <class E>
struct EnumNames;

// ---- readers -------------------------------------------------------------------------------

void ReadValue(const Json& j, bool& v, ReadContext& c);
void ReadValue(const Json& j, int& v, ReadContext& c);
void ReadValue(const Json& j, float& v, ReadContext& c);
void ReadValue(const Json& j, double& v, ReadContext& c);
void ReadValue(const Json& j, std::string& v, ReadContext& c);
void ReadValue(const Json& j, Vector2& v, ReadContext& c);
void ReadValue(const Json& j, Vector3& v, ReadContext& c);
void ReadValue(const Json& j, Vector4& v, ReadContext& c);
void ReadValue(const Json& j, Color& v, ReadContext& c);
void ReadValue(const Json& j, Quaternion& v, ReadContext& c);  // [x, y, z] Euler degrees
void ReadValue(const Json& j, Ref<GameObject>& v, ReadContext& c);
void ReadValue(const Json& j, Arg& v, ReadContext& c);
bool ReadEnumName(const Json& j, std::string& name, ReadContext& c);
void ReadObjectPath(const Json& j, ReadContext& c, ReadContext::Resolver resolver);

template <class T>
class Schema;
template <class T>
concept Describable = requires(Schema<T>& s) {
    T::Describe(s);
};

// Declared up front so that containers of any of them find each other.
template <class E>
requires std::is_enum_v<E>
void ReadValue(const Json& j, E& v, ReadContext& c);
template <class C>
requires std::is_base_of_v<Component, C>
void ReadValue(const Json& j, Ref<C>& v, ReadContext& c);
template <class T>
void ReadValue(const Json& j, Asset<T>& v, ReadContext& c);
template <class V>
void ReadValue(const Json& j, std::vector<V>& v, ReadContext& c);
template <class V, size_t N>
void ReadValue(const Json& j, std::array<V, N>& v, ReadContext& c);
template <class R>
requires(Describable<R> && !std::is_base_of_v<Component, R>) void ReadValue(const Json& j, R& v, ReadContext& c);

template <class E>
requires std::is_enum_v<E>
void ReadValue(const Json& j, E& v, ReadContext& c) {
    std::string name;
    if (!ReadEnumName(j, name, c)) return;
    std::string allowed;
    for (const auto& [n, e] : EnumNames<E>::values) {
        if (n == name) {
            v = e;
            return;
        }
        allowed += allowed.empty() ? "" : ", ";
        allowed += n;
    }
    c.Error("unknown value '" + name + "', expected one of: " + allowed);
}

template <class C>
requires std::is_base_of_v<Component, C>
void ReadValue(const Json& j, Ref<C>& v, ReadContext& c) {
    ReadObjectPath(j, c, [&v](GameObject* target, ReadContext& ctx) {
        C* comp = target->GetComponent<C>();
        if (!comp) {
            ctx.Error("object '" + target->name + "' has no component of the referenced type");
            return;
        }
        v = Ref<C>(comp);
    });
}

template <class T>
void ReadValue(const Json& j, Asset<T>& v, ReadContext& c) {
    if (json::IsNull(j)) {
        v = {};
        return;
    }
    std::string name;
    ReadValue(j, name, c);
    if (name.empty()) {
        v = {};
        return;
    }
    std::string error;
    v.name = name;
    v.ptr = Assets::Load<T>(name, error);
    if (!v.ptr) c.Error(Assets::KindName<T>() + " '" + name + "': " + error);
}

template <class V>
void ReadValue(const Json& j, std::vector<V>& v, ReadContext& c) {
    if (!json::IsArray(j)) {
        c.Error("expected an array, found " + json::TypeName(j));
        return;
    }
    const size_t n = json::Size(j);
    v.clear();
    v.resize(n);
    for (size_t i = 0; i < n; ++i) {
        ReadContext::Segment seg(c, i);
        ReadValue(json::At(j, i), v[i], c);
    }
}

template <class V, size_t N>
void ReadValue(const Json& j, std::array<V, N>& v, ReadContext& c) {
    if (!json::IsArray(j) || json::Size(j) != N) {
        c.Error("expected an array of " + std::to_string(N) + " entries, found " +
                (json::IsArray(j) ? std::to_string(json::Size(j)) + " entries" : json::TypeName(j)));
        return;
    }
    for (size_t i = 0; i < N; ++i) {
        ReadContext::Segment seg(c, i);
        ReadValue(json::At(j, i), v[i], c);
    }
}

// ---- schemas -------------------------------------------------------------------------------

struct FieldDesc {
    std::string name;
    std::function<void(void* object, const Json& value, ReadContext& ctx)> read;
    int length = -1;  // required array length, -1 for any
};

struct MethodDesc {
    std::string name;
    ArgType argType = ArgType::None;
    bool returnsRoutine = false;
    std::function<void(void* object, const Arg& arg)> call;
};

struct SchemaData {
    std::vector<FieldDesc> fields;
    std::vector<MethodDesc> methods;
    const FieldDesc* FindField(std::string_view n) const;
    const MethodDesc* FindMethod(std::string_view n) const;
    // Reads an object's keys into the fields; unknown keys are errors unless listed in `skip`.
    void ReadFields(void* object, const Json& j, ReadContext& c,
                    std::initializer_list<std::string_view> skip = {}) const;
};

// True when every number in j (itself, or the entries of an array) lies in [lo, hi]; else reports.
bool InRange(const Json& j, double lo, double hi, ReadContext& c);

// Reports each template named in j (a name, or arrays of names) whose root object carries no
// component of type `component`; names that do not load are the field reader's to report.
// Defined with the templates (object_builder.cpp).
void CheckTemplatesCarry(const Json& j, std::string_view component, ReadContext& c);

// Converts a by-name argument to a method's parameter type (int <-> float, none -> default).
bool ConvertArg(const Arg& in, ArgType want, Arg& out);

template <class T>
class Schema {
public:
    explicit Schema(SchemaData& d) : d_(d) {}

    template <class V>
    Schema& Field(const char* name, V T::*member) {
        d_.fields.push_back(
            {name, [member](void* o, const Json& j, ReadContext& c) { ReadValue(j, static_cast<T*>(o)->*member, c); }});
        return *this;
    }
    // A field with a follow-up on the whole component once its value is read: for checks that need
    // the component's object or its other fields, queued with ctx.DeferCheck (an animator checks
    // that its clips' event methods exist on its object).
    template <class V>
    Schema& Field(const char* name, V T::*member, void (*then)(T& object, ReadContext& ctx)) {
        d_.fields.push_back({name, [member, then](void* o, const Json& j, ReadContext& c) {
                                 ReadValue(j, static_cast<T*>(o)->*member, c);
                                 then(*static_cast<T*>(o), c);
                             }});
        return *this;
    }
    // A field with a content rule beyond its type (a known icon name, a positive size): `check`
    // runs after the value was read without error and reports through ctx.Error, so the message
    // carries the file and JSON path.
    template <class V, class Check>
    requires std::invocable<Check, const V&, ReadContext&> Schema& Field(const char* name, V T::*member, Check check) {
        d_.fields.push_back({name, [member, check](void* o, const Json& j, ReadContext& c) {
                                 V& v = static_cast<T*>(o)->*member;
                                 const size_t before = c.errors().size();
                                 ReadValue(j, v, c);
                                 if (c.errors().size() == before) check(std::as_const(v), c);
                             }});
        return *this;
    }
    // The last field must be an array of exactly n entries (a per-level or per-wave table).
    Schema& Length(int n) {
        if (!d_.fields.empty()) d_.fields.back().length = n;
        return *this;
    }
    // The last field's authored numbers (a number, or each number of an array such as a vector)
    // must lie in [lo, hi]; a value outside is a content error and the field keeps its default.
    Schema& Range(double lo, double hi) {
        if (d_.fields.empty()) return *this;
        FieldDesc& f = d_.fields.back();
        f.read = [inner = std::move(f.read), lo, hi](void* o, const Json& j, ReadContext& c) {
            if (InRange(j, lo, hi, c)) inner(o, j, c);
        };
        return *this;
    }

    // The last field names templates (one, or a list) whose root object must carry a component of
    // type `component`: a list of zombies that named a crate would spawn something that never dies.
    //   s.Field("enemy", &ArenaSpawner::enemy).TemplatesCarry("Enemy");
    Schema& TemplatesCarry(const char* component) {
        if (d_.fields.empty()) return *this;
        FieldDesc& f = d_.fields.back();
        f.read = [inner = std::move(f.read), component](void* o, const Json& j, ReadContext& c) {
            inner(o, j, c);
            CheckTemplatesCarry(j, component, c);
        };
        return *this;
    }

    template <class R>
    Schema& Method(const char* name, R (T::*fn)()) {
        return Add<R>(name, ArgType::None, [fn](T* t, const Arg&) { return (t->*fn)(); });
    }
    template <class R, class A>
    Schema& Method(const char* name, R (T::*fn)(A)) {
        using P = std::remove_cvref_t<A>;
        if constexpr (std::is_same_v<P, bool>)
            return Add<R>(name, ArgType::Bool, [fn](T* t, const Arg& a) { return (t->*fn)(std::get<bool>(a)); });
        else if constexpr (std::is_same_v<P, int>)
            return Add<R>(name, ArgType::Int, [fn](T* t, const Arg& a) { return (t->*fn)(std::get<int>(a)); });
        else if constexpr (std::is_same_v<P, float>)
            return Add<R>(name, ArgType::Float, [fn](T* t, const Arg& a) { return (t->*fn)(std::get<float>(a)); });
        else if constexpr (std::is_same_v<P, std::string>)
            return Add<R>(name, ArgType::String,
                          [fn](T* t, const Arg& a) { return (t->*fn)(std::get<std::string>(a)); });
        else static_assert(sizeof(P) == 0, "methods called by name take no argument or one bool, int, float or string");
    }

private:
    template <class R, class F>
    Schema& Add(const char* name, ArgType type, F f) {
        MethodDesc m{name, type, std::is_same_v<R, Routine>, {}};
        m.call = [f](void* o, const Arg& a) {
            T* t = static_cast<T*>(o);
            if constexpr (std::is_same_v<R, Routine>) {
                static_assert(std::is_base_of_v<Component, T>, "only components start routines");
                t->StartRoutine(f(t, a));
            } else {
                f(t, a);
            }
        };
        d_.methods.push_back(std::move(m));
        return *this;
    }
    SchemaData& d_;
};

template <class T>
requires Describable<T>
const SchemaData& SchemaOf() {
    static const SchemaData data = [] {
        SchemaData d;
        Schema<T> s(d);
        T::Describe(s);
        return d;
    }();
    return data;
}

// Nested records (TheWeapon, BossList, ...) read as JSON objects.
template <class R>
requires(Describable<R> && !std::is_base_of_v<Component, R>) void ReadValue(const Json& j, R& v, ReadContext& c) {
    SchemaOf<R>().ReadFields(&v, j, c);
}

}  // namespace engine
