#pragma once
// Component classes by name, for the scene loader and for methods called by name. Every folder
// registers its classes in one Register...(ComponentRegistry&) function; the app and the tests call
// them all from one place. The records themselves live in the object model's table
// (engine/core/component_type.h); registering here adds each class's schema to its record.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/component_type.h"
#include "engine/data/schema.h"

namespace engine {

class ComponentRegistry {
public:
    static ComponentRegistry& Global();

    template <class T>
    void Register(const std::string& name) {
        static_assert(std::is_base_of_v<Component, T>);
        ComponentType t;
        t.name = name;
        t.type = typeid(T);
        if constexpr (Describable<T>) {
            t.schema = &SchemaOf<T>();
        } else {
            t.schema = &EmptySchema();
        }
        t.create = [] { return std::unique_ptr<Component>(new T()); };
        t.hearsTriggers = HearsTriggers<T>();
        ComponentTypes::Global().Add(std::move(t));
    }

    const ComponentType* Find(std::string_view name) const { return ComponentTypes::Global().Find(name); }
    const ComponentType* Find(std::type_index type) const { return ComponentTypes::Global().Find(type); }
    // Builds a component of a registered class (type() set), or null.
    std::unique_ptr<Component> Create(std::string_view name) const { return ComponentTypes::Global().Create(name); }
    const std::map<std::string, ComponentType, std::less<>>& all() const { return ComponentTypes::Global().all(); }

    static const SchemaData& EmptySchema();
};

// Calls `method` with `arg` on every component of `obj` that has it ("SetActive" on the object
// itself). Returns how many were called; a wrong argument type is logged and skipped.
int CallMethod(GameObject& obj, std::string_view method, const Arg& arg = std::monostate{});
// True when some component of `obj` (or the object, for "SetActive") has the method.
bool HasMethod(const GameObject& obj, std::string_view method);

}  // namespace engine
