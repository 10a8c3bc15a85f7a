/*
 * Turns scene and template JSON into GameObject trees, left inert until someone wakes them. Build
 * sends a desc with a "template" key to BuildInstance and the rest to BuildPlain; both use the
 * same readers for common keys, components and children, and ReadChildren calls Build again for
 * nested objects. A template is built by a second ObjectBuilder with its own ReadContext, so its
 * references resolve inside it and its errors are then handed to the enclosing context. Faults are
 * collected there while the build goes on with what it can use. The Instantiate functions take the
 * same path for one template, then place and wake it.
 */
#include "engine/data/object_builder.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/data/asset_folders.h"
#include "engine/data/component_registry.h"
#include "engine/data/schema.h"

namespace engine {
namespace {
// Counts templates inside templates, not levels of children. A scene instance of a template that
// contains itself is built at depths 0 to 15; the next one is reported and left out.
constexpr int kMaxTemplateDepth = 16;  // a template that contains itself stops here
}

// Null means that this desc gave no object. The mere presence of "template" decides the branch, so
// a template key with a value of the wrong type is still handled as an instance, not as a plain
// object.
GameObject* ObjectBuilder::Build(const Json& desc, Transform* parent) {
    if (!desc.is_object()) {
        ctx_.Error("expected an object, found " + std::string(desc.type_name()));
        return nullptr;
    }
    return desc.contains("template") ? BuildInstance(desc, parent) : BuildPlain(desc, parent);
}

// Creates the object first, then fills it: common keys, components, children. Components can refer
// to objects that do not exist yet, because references handed to DeferReference wait until the
// scope closes.
GameObject* ObjectBuilder::BuildPlain(const Json& desc, Transform* parent) {
    std::string name = "Object";
    if (auto it = desc.find("name"); it != desc.end()) {
        ReadContext::Segment seg(ctx_, "name");
        ReadValue(*it, name, ctx_);
    }
    GameObject* obj = engine_.CreateObject(name, parent);
    engine_.BeginBuild(obj);  // inert until the whole tree is woken
    ReadCommon(desc, obj, /*instance=*/false);
    // Catches misspelt keys. A key that one of the readers starts to accept has to be added to
    // this list too, or it is reported as unknown. "overrides" is reported here, since it has a
    // meaning on template instances only.
    for (auto it = desc.begin(); it != desc.end(); ++it) {
        const std::string& k = it.key();
        if (k == "name" || k == "tag" || k == "layer" || k == "active" || k == "position" || k == "rotation" ||
            k == "scale" || k == "components" || k == "children")
            continue;
        ReadContext::Segment seg(ctx_, k);
        ctx_.Error("unknown key '" + k + "' of an object");
    }
    if (auto it = desc.find("components"); it != desc.end()) {
        ReadContext::Segment seg(ctx_, "components");
        ReadComponents(*it, obj);
    }
    if (auto it = desc.find("children"); it != desc.end()) {
        ReadContext::Segment seg(ctx_, "children");
        ReadChildren(*it, obj);
    }
    return obj;
}

// Builds the template's own tree, then lays the instance's keys over it. The order matters:
// overrides come before added components and children, so they reach only what the template itself
// brought. Returns null when the template has no name, is nested too deep, does not load or gives
// no root; a faulty key of the instance is reported but keeps the object.
GameObject* ObjectBuilder::BuildInstance(const Json& desc, Transform* parent) {
    std::string name;
    {
        ReadContext::Segment seg(ctx_, "template");
        ReadValue(desc["template"], name, ctx_);
        if (name.empty()) return nullptr;
        if (depth_ >= kMaxTemplateDepth) {
            ctx_.Error("template '" + name + "' nested too deep (does it contain itself?)");
            return nullptr;
        }
    }
    std::string error;
    auto t = Assets::Load<Template>(name, error);
    if (!t) {
        ReadContext::Segment seg(ctx_, "template");
        ctx_.Error("template '" + name + "': " + error);
        return nullptr;
    }
    // Raised only while the template's content is built, since BuildTemplate copies the depth into
    // its own builder. The children this instance adds below belong to the enclosing file and are
    // read at the outer depth.
    ++depth_;
    GameObject* obj = BuildTemplate(*t, parent);
    --depth_;
    if (!obj) return nullptr;

    if (auto it = desc.find("name"); it != desc.end()) {
        ReadContext::Segment seg(ctx_, "name");
        ReadValue(*it, obj->name, ctx_);
    }
    ReadCommon(desc, obj, /*instance=*/true);
    for (auto it = desc.begin(); it != desc.end(); ++it) {
        const std::string& k = it.key();
        if (k == "template" || k == "name" || k == "tag" || k == "layer" || k == "active" || k == "position" ||
            k == "rotation" || k == "scale" || k == "children" || k == "overrides" || k == "components")
            continue;
        ReadContext::Segment seg(ctx_, k);
        ctx_.Error("unknown key '" + k + "' of a template instance");
    }
    if (auto it = desc.find("overrides"); it != desc.end()) {
        ReadContext::Segment seg(ctx_, "overrides");
        if (!it->is_array()) {
            ctx_.Error("expected an array of overrides {path, type, fields...}");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                ReadContext::Segment s2(ctx_, i);
                const Json& o = (*it)[i];
                if (!o.is_object() || !o.contains("type") || !o["type"].is_string()) {
                    ctx_.Error("an override needs a \"type\" string");
                    continue;
                }
                std::string path;
                if (auto p = o.find("path"); p != o.end()) {
                    ReadContext::Segment s3(ctx_, "path");
                    ReadValue(*p, path, ctx_);
                }
                // The path starts below the instance's root, so a new name given to the root above
                // does not affect it. Without a "path" key it stays empty and means the root
                // itself.
                Transform* target = obj->transform().Find(path);
                if (!target) {
                    ctx_.Error("override path '" + path + "' is not inside the template");
                    continue;
                }
                const std::string type = o["type"].get<std::string>();
                Component* comp = nullptr;
                // When the object has several components of this type, the last one in the list
                // gets the override.
                for (auto& c : target->gameObject().components())
                    if (c->type() && c->type()->name == type) comp = c.get();
                if (!comp) {
                    ctx_.Error("object '" + target->gameObject().name + "' has no " + type + " to override");
                    continue;
                }
                // References inside overrides name objects of the instance.
                ctx_.OpenScope(nullptr, obj);
                // "path" and "type" belong to the override, not to the component's fields. The
                // template's tree is complete by now, so the scope can close right after the read;
                // without a scope of its own, a reference would be looked up in the enclosing
                // scene or template.
                comp->type()->schema->ReadFields(comp, o, ctx_, {"path", "type"});
                ctx_.CloseScope();
            }
        }
    }
    // Components the scene adds to this one copy (a marker on one zombie of a level), after the
    // template's own; their references name objects of the scene, like the instance's children.
    if (auto it = desc.find("components"); it != desc.end()) {
        ReadContext::Segment seg(ctx_, "components");
        ReadComponents(*it, obj);
    }
    if (auto it = desc.find("children"); it != desc.end()) {
        ReadContext::Segment seg(ctx_, "children");
        ReadChildren(*it, obj);
    }
    return obj;
}

// Also the entry point for InstantiateTree. The depth is handed on to the new builder, otherwise
// each nested template would start at 0 again and the limit would never be reached.
GameObject* ObjectBuilder::BuildTemplate(const Template& t, Transform* parent) {
    // The template's own content reports against its own file; its references stay inside it.
    ReadContext inner(t.file);
    inner.module = ctx_.module;
    ObjectBuilder b(engine_, inner);
    b.depth_ = depth_;
    inner.OpenScope(nullptr, nullptr);
    GameObject* root = b.Build(*t.json, parent);
    // The scope was opened without a root because the root did not exist yet. It has to be set
    // before CloseScope, which looks up every waiting reference below it. The checks run last,
    // when those references are filled in, but before an enclosing instance applies its overrides.
    inner.SetScopeRoot(root);
    inner.CloseScope();
    inner.RunChecks();
    // These lines already carry the template's file and path, such as
    // "templates/zombies/walker.json: /components/0/speed: ...". Passing them through Error would
    // put the outer file and path in front.
    for (const auto& e : inner.errors()) ctx_.AddLocated(e);
    return root;
}

// Applies only the keys that are present. An absent key keeps what the object has: the defaults of
// a new object, or the template's values when an instance is read.
void ObjectBuilder::ReadCommon(const Json& desc, GameObject* obj, bool /*instance*/) {
    if (auto it = desc.find("tag"); it != desc.end()) {
        ReadContext::Segment seg(ctx_, "tag");
        ReadValue(*it, obj->tag, ctx_);
    }
    if (auto it = desc.find("layer"); it != desc.end()) {
        ReadContext::Segment seg(ctx_, "layer");
        int layer = 0;
        ReadValue(*it, layer, ctx_);
        // 0 and 31 are accepted; 32 or -1 is reported and the object keeps the layer it had.
        if (layer < 0 || layer > 31) ctx_.Error("layer must be 0..31");
        else obj->layer = layer;
    }
    if (auto it = desc.find("active"); it != desc.end()) {
        ReadContext::Segment seg(ctx_, "active");
        bool active = true;
        ReadValue(*it, active, ctx_);
        obj->SetActive(active);
    }
    if (auto it = desc.find("position"); it != desc.end()) {
        ReadContext::Segment seg(ctx_, "position");
        // Starts from the current value, so whatever ReadValue leaves untouched is written back
        // unchanged. Rotation and the vector form of scale work the same way.
        Vector3 v = obj->transform().localPosition();
        ReadValue(*it, v, ctx_);
        obj->transform().SetLocalPosition(v);
    }
    if (auto it = desc.find("rotation"); it != desc.end()) {
        ReadContext::Segment seg(ctx_, "rotation");
        Quaternion q = obj->transform().localRotation();
        ReadValue(*it, q, ctx_);
        obj->transform().SetLocalRotation(q);
    }
    if (auto it = desc.find("scale"); it != desc.end()) {
        ReadContext::Segment seg(ctx_, "scale");
        // A single number scales all three axes: 2 gives (2, 2, 2).
        if (it->is_number()) {
            float s = 1;
            ReadValue(*it, s, ctx_);
            obj->transform().SetLocalScale(Vector3(s));
        } else {
            Vector3 v = obj->transform().localScale();
            ReadValue(*it, v, ctx_);
            obj->transform().SetLocalScale(v);
        }
    }
}

// A faulty entry is reported and skipped, and the others are still added. The index in the error
// path is the position in the JSON list, so it can differ from the position among the object's
// components once an entry was skipped.
void ObjectBuilder::ReadComponents(const Json& list, GameObject* obj) {
    if (!list.is_array()) {
        ctx_.Error("expected an array of components");
        return;
    }
    const auto& registry = ComponentRegistry::Global();
    for (size_t i = 0; i < list.size(); ++i) {
        ReadContext::Segment seg(ctx_, i);
        const Json& c = list[i];
        auto type = c.find("type");
        if (!c.is_object() || type == c.end() || !type->is_string()) {
            ctx_.Error("a component needs a \"type\" string");
            continue;
        }
        const std::string typeName = type->get<std::string>();
        auto comp = registry.Create(typeName);
        if (!comp) {
            ctx_.Error("unknown component type '" + typeName + "'");
            continue;
        }
        if (auto en = c.find("enabled"); en != c.end()) {
            ReadContext::Segment s2(ctx_, "enabled");
            bool enabled = true;
            ReadValue(*en, enabled, ctx_);
            comp->SetEnabled(enabled);  // not awake yet: just the flag
        }
        // The object takes ownership here, so the raw pointer is fetched for the field read that
        // follows. The component must not wake yet: its fields are unread and its references
        // unresolved. "type" and "enabled" were dealt with above and are no fields of the
        // component.
        Component* raw = obj->AddComponentObject(std::move(comp), /*awakeNow=*/false);
        raw->type()->schema->ReadFields(raw, c, ctx_, {"type", "enabled"});
    }
}

void ObjectBuilder::ReadChildren(const Json& list, GameObject* obj) {
    if (!list.is_array()) {
        ctx_.Error("expected an array of child objects");
        return;
    }
    // A child that cannot be built is left out; its siblings are still built.
    for (size_t i = 0; i < list.size(); ++i) {
        ReadContext::Segment seg(ctx_, i);
        Build(list[i], &obj->transform());
    }
}

// ---- templates -----------------------------------------------------------------------------

namespace {
// Whether the root object of a template (or of the template it is an instance of) has a component
// of `type`.
bool RootCarries(const Template& t, std::string_view type, int depth) {
    const Json& root = *t.json;
    if (const Json* comps = json::Find(root, "components"); comps && comps->is_array())
        for (const Json& c : *comps)
            if (json::StringOr(c, "type", "") == type) return true;
    // The root may itself be an instance of another template, whose components it inherits, so the
    // search goes on there. The depth limit ends a chain that leads back to itself, and a base
    // that does not load counts as not carrying the component.
    if (const Json* base = json::Find(root, "template"); base && base->is_string() && depth < kMaxTemplateDepth) {
        std::string error;
        if (auto inner = Assets::Load<Template>(base->get<std::string>(), error))
            return RootCarries(*inner, type, depth + 1);
    }
    return false;
}
}  // namespace

// Accepts one template name or an array of them, nested to any level, and adds the index to the
// path so that the error points at the entry. Empty strings, values that are no strings and
// templates that do not load add no error here.
void CheckTemplatesCarry(const Json& j, std::string_view component, ReadContext& c) {
    if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) {
            ReadContext::Segment seg(c, i);
            CheckTemplatesCarry(j[i], component, c);
        }
        return;
    }
    if (!j.is_string() || j.get<std::string>().empty()) return;
    std::string error;
    auto t = Assets::Load<Template>(j.get<std::string>(), error);
    if (t && !RootCarries(*t, component, 0))
        c.Error("template '" + t->name + "' has no " + std::string(component) + " on its root object");
}

// Makes Template loadable through Assets. The name "zombies/walker" becomes the file
// "templates/zombies/walker.json". The loader checks only that the text parses; a root that is no
// object is reported later by Build.
void RegisterTemplateLoader() {
    Assets::RegisterLoader<Template>("template",
                                     [](const std::string& name, std::string& error) -> std::shared_ptr<Template> {
                                         // Refuses two dots anywhere in the name, so "a..b" is
                                         // turned down as well as "../a".
                                         if (name.find("..") != std::string::npos) {
                                             error = "template names stay inside the templates folder";
                                             return nullptr;
                                         }
                                         const std::string file = "templates/" + name + ".json";
                                         auto json = std::make_shared<Json>();
                                         std::string text, readError;
                                         switch (AssetFolders::Read(file, text, readError)) {
                                             case AssetReader::Status::Ok: break;
                                             case AssetReader::Status::NotFound:
                                                 error = "no template file " + file;
                                                 return nullptr;
                                             case AssetReader::Status::Failed: error = readError; return nullptr;
                                         }
                                         if (std::string parseError; !json::Parse(text, *json, parseError)) {
                                             error = file + ": " + parseError;
                                             return nullptr;
                                         }
                                         auto t = std::make_shared<Template>();
                                         t->name = name;
                                         t->file = "templates/" + name + ".json";
                                         // Held as const from here on: all instances read the same
                                         // document, so a build must not change it.
                                         t->json = std::move(json);
                                         return t;
                                     });
}

namespace {
// Shared by the Instantiate overloads. A null position or rotation keeps what the template file
// set. Content errors are logged even when a root was built, and that root is still placed, woken
// and returned.
GameObject* InstantiateTree(const TemplateRef& t, Transform* parent, const Vector3* position,
                            const Quaternion* rotation) {
    if (!t) {
        Log::Error("template", "Instantiate of a missing template '" + t.name + "'");
        return nullptr;
    }
    Engine& engine = Engine::current();
    ReadContext ctx(t->file);
    ctx.module = "template";
    ObjectBuilder builder(engine, ctx);
    GameObject* root = builder.BuildTemplate(*t, parent);
    for (const auto& e : ctx.errors()) Log::Error("template", e);
    if (!root) return nullptr;
    // Placed before AwakeTree, so that Awake already sees the final position and rotation.
    if (position) root->transform().SetPosition(*position);
    if (rotation) root->transform().SetRotation(*rotation);
    engine.AwakeTree(root);
    return root;
}
}  // namespace

GameObject* Instantiate(const TemplateRef& t, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return InstantiateTree(t, parent, &position, &rotation);
}

GameObject* Instantiate(const TemplateRef& t, Transform* parent) {
    return InstantiateTree(t, parent, nullptr, nullptr);
}

GameObject* Instantiate(const std::string& templateName, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Instantiate(Assets::Get<Template>(templateName), position, rotation, parent);
}

}  // namespace engine
