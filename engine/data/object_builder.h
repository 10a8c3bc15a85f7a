#pragma once
// Builds object trees from scene and template JSON.
//
// Object: {"name", "tag", "layer", "active", "position", "rotation" (Euler degrees), "scale",
//          "components": [{"type": "Enemy", "enabled": true, <fields>...}], "children": [...]}
// Template instance: {"template": "zombies/walker", and optionally "name", "tag", "layer",
//          "active", "position", "rotation", "scale", "children" (added below the instance's root),
//          "overrides": [{"path": "Hips/Head", "type": "Base", <fields>...}],
//          "components" (added to the instance's root after the template's own; their references
//          name objects of the enclosing scene or template)}
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/data/asset.h"
#include "engine/data/json.h"
#include "engine/data/read_context.h"

namespace engine {

// A template file (assets/templates/<name>.json): one object tree to instantiate.
struct Template {
    std::string name;
    std::string file;
    std::shared_ptr<const Json> json;
};
using TemplateRef = Asset<Template>;

class ObjectBuilder {
public:
    ObjectBuilder(Engine& engine, ReadContext& ctx) : engine_(engine), ctx_(ctx) {}
    // One object desc (plain or template instance) under `parent`; its tree is left inert.
    GameObject* Build(const Json& desc, Transform* parent);
    // A whole template as a tree under `parent`, with its own references resolved.
    GameObject* BuildTemplate(const Template& t, Transform* parent);

private:
    GameObject* BuildPlain(const Json& desc, Transform* parent);
    GameObject* BuildInstance(const Json& desc, Transform* parent);
    void ReadCommon(const Json& desc, GameObject* obj, bool instance);
    void ReadComponents(const Json& list, GameObject* obj);
    void ReadChildren(const Json& list, GameObject* obj);
    Engine& engine_;
    ReadContext& ctx_;
    int depth_ = 0;
};

// Loads the template asset kind (called by RegisterEngine).
void RegisterTemplateLoader();

// Builds a template's copy now and calls Awake on it now; Start comes before its first Update.
// Content errors are logged; null only when the template cannot be built at all.
GameObject* Instantiate(const TemplateRef& t, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const TemplateRef& t, Transform* parent = nullptr);
GameObject* Instantiate(const std::string& templateName, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
