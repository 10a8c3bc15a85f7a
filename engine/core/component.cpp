/*
 * Forwards a component's calls to its owning object and that object's engine, so owner_ must be
 * set before they are used.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::tag() const { return owner_->tag; }
bool Component::CompareTag(std::string_view t) const { return owner_->tag == t; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_->activeInHierarchy() && !owner_->markedForDestroy();
}

void Component::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (on) owner_->engine().NoteActivation();
    // The new flag is kept even when no call can be sent now; Engine::AwakeTree reads it later and
    // sends OnEnable then.
    if (!awoken_ || destroyed_ || !owner_->activeInHierarchy() || owner_->markedForDestroy()) return;
    if (on && !onEnableCalled_) {
        // Set before the call, so a handler that switches the component again still gets OnEnable
        // and OnDisable in pairs.
        onEnableCalled_ = true;
        OnEnable();
    } else if (!on && onEnableCalled_) {
        onEnableCalled_ = false;
        OnDisable();
    }
}

RoutineId Component::StartRoutine(Routine routine) { return owner_->engine().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { owner_->engine().StopRoutine(id); }
void Component::StopAllRoutines() { owner_->engine().StopAllRoutines(*this); }

}  // namespace engine
