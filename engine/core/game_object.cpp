/*
 * Attaches components to an object and carries activity down the object tree, turning state
 * changes into Awake, OnEnable and OnDisable. SetActive stores the object's own flag, and
 * RefreshActive combines it with the parent's state, then recurses into the children. Callbacks
 * run in the middle of these walks and may change the same flags, so the flags are read again
 * after each one.
 */
#include "engine/core/game_object.h"

#include "engine/core/component_type.h"
#include "engine/core/engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string n) : name(std::move(n)), engine_(&engine) {
    transform_.owner_ = this;
}

GameObject::~GameObject() = default;

bool GameObject::hearsTriggers() const {
    for (const auto& c : components_)
        if (!c->destroyed_ && c->hearsTriggers()) return true;
    return false;
}

Component* GameObject::AddComponentObject(std::unique_ptr<Component> c, bool awakeNow) {
    Component* raw = c.get();
    raw->owner_ = this;
    if (!raw->type_) raw->type_ = ComponentTypes::Global().Find(typeid(*raw));
    // A component whose type is not found keeps counting as a trigger hearer.
    if (raw->type_ && !raw->type_->hearsTriggers) raw->deafToTriggers_ = true;
    if (!raw->deafToTriggers_) ++triggerHearersAdded_;
    components_.push_back(std::move(c));
    engine_->RegisterComponent(raw);
    if (awakeNow && built_ && activeInHierarchy_ && !destroyed_) {
        raw->awoken_ = true;
        raw->Awake();
        // Awake may have disabled or destroyed the component, or deactivated its object.
        if (raw->enabled_ && !raw->destroyed_ && !destroyed_ && activeInHierarchy_) {
            raw->onEnableCalled_ = true;
            raw->OnEnable();
        }
    }
    return raw;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_ || destroyed_) return;
    activeSelf_ = active;
    if (!built_) return;
    const Transform* p = transform_.parent();
    // A root counts as having an active parent.
    RefreshActive(p ? p->gameObject().activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    // Switching on a child of an inactive parent gives false && true = false, so nothing is called
    // until the parent activates.
    const bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;  // nothing below can change either
    {
        activeInHierarchy_ = now;
        // The pose does not depend on activity, but whoever watches it (culling) looks again.
        transform_.MarkStale();
        if (now) {
            engine_->NoteActivation();
            // Awake on first activation, then OnEnable, component by component.
            for (size_t i = 0; i < components_.size(); ++i) {
                // Indexing survives a callback that adds components and reallocates the vector.
                Component* c = components_[i].get();
                if (destroyed_ || !activeInHierarchy_) return;
                if (c->destroyed_) continue;
                if (!c->awoken_) {
                    c->awoken_ = true;
                    c->Awake();
                }
                if (c->enabled_ && !c->onEnableCalled_ && !c->destroyed_ && activeInHierarchy_ && !destroyed_) {
                    c->onEnableCalled_ = true;
                    c->OnEnable();
                }
            }
        } else {
            engine_->CancelRoutinesOf(*this);
            for (size_t i = 0; i < components_.size(); ++i) {
                Component* c = components_[i].get();
                if (c->onEnableCalled_) {
                    // Cleared before the call, so a nested deactivation does not send OnDisable
                    // twice.
                    c->onEnableCalled_ = false;
                    c->OnDisable();
                }
            }
        }
    }
    // Children see the new state (copy: a callback may reparent).
    const std::vector<Transform*> kids = transform_.children();
    // A child moved elsewhere by a callback is skipped.
    for (Transform* child : kids)
        if (child->parent() == &transform_) child->gameObject().RefreshActive(activeInHierarchy_);
}

}  // namespace engine
