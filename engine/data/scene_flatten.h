#pragma once
// A scene file seen as a flat list of objects with world matrices, template instances expanded,
// without building any object. Safe on the loader's worker thread: the navigation baker uses it to
// find static level geometry before the scene exists.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/json.h"

namespace engine {

struct SceneDocument;

struct FlatObject {
    std::string path;  // "Level/Shed/Roof"
    std::string tag;
    int layer = 0;
    bool activeInHierarchy = true;
    Matrix4 localToWorld{1.f};
    // Component specs {"type": ..., fields...}, with template instance overrides applied.
    std::vector<const Json*> components;
    // True when some component on this object is of `type`.
    bool Has(std::string_view type) const;
    const Json* Find(std::string_view type) const;
};

// Calls `visit` for every object in file order. Problems (a missing template) go to `errors`.
void FlattenScene(const SceneDocument& doc, const std::function<void(const FlatObject&)>& visit,
                  std::vector<std::string>* errors = nullptr);

}  // namespace engine
