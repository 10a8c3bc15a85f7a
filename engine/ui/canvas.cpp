/*
 * Keeps a static list of the enabled canvases and numbers canvases as they are constructed.
 * OnEnable and OnDisable maintain the list and sweep out empty refs as they go; its order is the
 * order of enabling, not the drawing order.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<Ref<Canvas>>& Enabled() {
    static std::vector<Ref<Canvas>> list;
    return list;
}
uint64_t g_nextCreation = 0;
}  // namespace

Canvas::Canvas() : creationOrder_(g_nextCreation++) {}

void Canvas::Describe(Schema<Canvas>& s) {
    s.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("respectSafeArea", &Canvas::respectSafeArea);
}

void Canvas::OnEnable() {
    auto& list = Enabled();
    std::erase_if(list, [](const Ref<Canvas>& c) { return !c; });
    // The search keeps a canvas listed once even if OnEnable runs again without an OnDisable
    // between.
    if (std::find(list.begin(), list.end(), Ref<Canvas>(this)) == list.end()) list.push_back(Ref<Canvas>(this));
}

void Canvas::OnDisable() {
    auto& list = Enabled();
    std::erase_if(list, [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
}

const std::vector<Ref<Canvas>>& Canvas::enabledCanvases() { return Enabled(); }

}  // namespace engine
