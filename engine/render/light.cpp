/*
 * Keeps enabled lights in a shared ComponentList and picks the sun from it.
 */
#include "engine/render/light.h"

#include "engine/core/engine.h"
#include "engine/render/component_list.h"

namespace engine {

void Light::Describe(Schema<Light>& s) {
    s.Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength);
}

Light* Light::main() {
    Engine* e = Engine::currentOrNull();
    // The list can hold lights of several engines, so those not belonging to the current one are
    // passed over.
    for (Light* l : ComponentList<Light>::Get().items())
        if (&l->gameObject().engine() == e && l->isActiveAndEnabled()) return l;
    return nullptr;
}

void Light::OnEnable() { ComponentList<Light>::Get().Add(this, listSlot_); }
void Light::OnDisable() { ComponentList<Light>::Get().Remove(listSlot_); }
// May run after OnDisable, so Remove can see the same slot twice.
Light::~Light() { ComponentList<Light>::Get().Remove(listSlot_); }

}  // namespace engine
