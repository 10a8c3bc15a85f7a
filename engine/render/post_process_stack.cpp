/*
 * Declares the settings of a camera's post-processing with their limits, and finds the stack that
 * belongs to a given camera. Stacks enter a shared list when enabled and leave it when disabled or
 * destroyed, so the search does not meet disabled ones.
 */
#include "engine/render/post_process_stack.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/component_list.h"

namespace engine {

void PostProcessStack::Describe(Schema<PostProcessStack>& s) {
    // Each Range limits the Field just before it, so a new field must not be put between the two.
    s.Field("bloomThreshold", &PostProcessStack::bloomThreshold)
        .Range(0, 4)
        .Field("bloomIntensity", &PostProcessStack::bloomIntensity)
        .Range(0, 4)
        .Field("bloomRadius", &PostProcessStack::bloomRadius)
        .Range(0.25, 4)
        .Field("exposure", &PostProcessStack::exposure)
        .Range(0.1, 8)
        .Field("toneMapping", &PostProcessStack::toneMapping)
        .Field("vignette", &PostProcessStack::vignette)
        .Range(0, 1)
        .Field("antiAliasing", &PostProcessStack::antiAliasing);
}

// The link is sharing a game object, not a stored pointer. If an object carries two enabled
// stacks, the first in the list is used.
PostProcessStack* PostProcessStack::On(const Camera* camera) {
    // Usually no stack is enabled at all: then nothing is searched.
    const auto& all = ComponentList<PostProcessStack>::Get().items();
    if (all.empty() || !camera) return nullptr;
    for (PostProcessStack* p : all)
        if (&p->gameObject() == &camera->gameObject()) return p;
    return nullptr;
}

void PostProcessStack::OnEnable() { ComponentList<PostProcessStack>::Get().Add(this, listSlot_); }
void PostProcessStack::OnDisable() { ComponentList<PostProcessStack>::Get().Remove(listSlot_); }
PostProcessStack::~PostProcessStack() { ComponentList<PostProcessStack>::Get().Remove(listSlot_); }

}  // namespace engine
