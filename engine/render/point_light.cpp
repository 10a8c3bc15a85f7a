/*
 * Keeps enabled lights in a shared component list, from which brightest picks the one to use.
 */
#include "engine/render/point_light.h"

#include "engine/core/engine.h"
#include "engine/render/component_list.h"

namespace engine {

void PointLight::Describe(Schema<PointLight>& s) {
    s.Field("color", &PointLight::color)
        .Field("intensity", &PointLight::intensity)
        .Field("range", &PointLight::range, [](const float& v, ReadContext& c) {
            if (!(v > 0)) c.Error("range must be above 0");
        });
}

// The list can hold lights of several engines, so each is matched against the current one; with no
// current engine none match and the result is null. On equal intensity the earlier light in the
// list wins.
PointLight* PointLight::brightest() {
    Engine* e = Engine::currentOrNull();
    PointLight* best = nullptr;
    for (PointLight* l : ComponentList<PointLight>::Get().items())
        if (&l->gameObject().engine() == e && l->isActiveAndEnabled() && (!best || l->intensity > best->intensity))
            best = l;
    return best;
}

void PointLight::OnEnable() { ComponentList<PointLight>::Get().Add(this, listSlot_); }
void PointLight::OnDisable() { ComponentList<PointLight>::Get().Remove(listSlot_); }
PointLight::~PointLight() { ComponentList<PointLight>::Get().Remove(listSlot_); }

}  // namespace engine
