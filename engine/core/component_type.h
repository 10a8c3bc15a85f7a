#pragma once
// The per-class record of component classes: name, C++ type, factory and whether the class hears
// triggers, kept here so that the object model can look a component's class up without knowing
// about reflection. The data layer's ComponentRegistry (engine/data/component_registry.h) is the
// one that fills the table, adding each class's schema of fields and methods.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace engine {

class Component;
struct SchemaData;  // field and method reflection, engine/data/schema.h

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    // Fields and methods; set for every class registered through ComponentRegistry.
    const SchemaData* schema = nullptr;
    std::function<std::unique_ptr<Component>()> create;
    bool hearsTriggers = true;  // the class has trigger callbacks of its own (HearsTriggers)
};

class ComponentTypes {
public:
    static ComponentTypes& Global();

    // A class registered again under the same name replaces the earlier record.
    void Add(ComponentType t);
    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    // Builds a component of a registered class (type() set), or null.
    std::unique_ptr<Component> Create(std::string_view name) const;
    const std::map<std::string, ComponentType, std::less<>>& all() const { return byName_; }

private:
    std::map<std::string, ComponentType, std::less<>> byName_;
    std::unordered_map<std::type_index, const ComponentType*> byType_;
};

}  // namespace engine
