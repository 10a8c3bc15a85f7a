#pragma once
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct PointerEvent;
struct ComponentType;

// Base of all behaviour. Override what you need; the engine calls it in the frame order:
// Awake (on creation or first activation), OnEnable/OnDisable, Start (before the first Update),
// FixedUpdate, trigger callbacks, Update, LateUpdate, OnDestroy.
//
// The base FixedUpdate, Update and LateUpdate do nothing but tell the engine so, and the engine
// then leaves the component out of that pass for good: most components (renderers, colliders,
// bodies) have no per-frame work, and walking past them every frame costs. An override therefore
// never calls the base version.
class Component : public Object {
public:
    ~Component() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { noPass_ |= kNoFixedUpdate; }
    virtual void Update() { noPass_ |= kNoUpdate; }
    virtual void LateUpdate() { noPass_ |= kNoLateUpdate; }
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnDestroy() {}
    // The application goes to the background (true: minimised, another app in front, the phone
    // locked) or comes back (false). Sent at once, outside the frame order, to every awake
    // component on an active object, switched off or not. The game is held while away.
    virtual void OnApplicationPause(bool /*paused*/) {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    // "Switching a component off": no more per-frame calls; its routines go on.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, on an object that is active in the hierarchy, and not marked for destruction.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Reflection: the registered type of this component (null for unregistered classes).
    const ComponentType* type() const { return type_; }
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool markedForDestroy() const { return destroyed_; }
    // Whether this component may answer trigger callbacks: false only when its class is known to
    // keep the base ones (see HearsTriggers), so the physics world can leave out trigger pairs that
    // nobody on either side would hear.
    bool hearsTriggers() const { return !deafToTriggers_; }

private:
    friend class GameObject;
    friend class Engine;
    friend class ComponentTypes;
    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool onEnableCalled_ = false;  // OnEnable sent and no OnDisable since
    // The per-frame calls found to be the base ones.
    static constexpr unsigned char kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4;
    unsigned char noPass_ = 0;
    bool deafToTriggers_ = false;  // set where the class is known: GameObject::AddComponent, its record
};

// Whether a component class has trigger callbacks other than the base ones (its own, or a base
// class's between it and Component). Overrides must be public for this to see them.
template <class T>
constexpr bool HearsTriggers() {
    return !std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)> ||
           !std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>;
}

}  // namespace engine
