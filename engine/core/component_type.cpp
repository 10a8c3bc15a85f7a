/*
 * Stores class records by name and indexes them by C++ type through pointers into the same map.
 */
#include "engine/core/component_type.h"

#include "engine/core/component.h"

namespace engine {

ComponentTypes& ComponentTypes::Global() {
    static ComponentTypes table;
    return table;
}

void ComponentTypes::Add(ComponentType t) {
    // The key is a copy of its own, since `t` is moved into the record in the same call.
    const std::string name = t.name;
    auto it = byName_.insert_or_assign(name, std::move(t)).first;
    // Map nodes do not move, so this pointer stays good as more classes are added.
    byType_[it->second.type] = &it->second;
}

const ComponentType* ComponentTypes::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &it->second;
}

const ComponentType* ComponentTypes::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> ComponentTypes::Create(std::string_view name) const {
    const ComponentType* t = Find(name);
    if (!t) return nullptr;
    auto c = t->create();
    // Set after the factory returns, so type() is still null inside the component's constructor.
    c->type_ = t;
    return c;
}

}  // namespace engine
