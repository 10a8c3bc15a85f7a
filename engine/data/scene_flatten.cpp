/*
 * Walks a scene's JSON and reports each object with its path, world matrix, active state and
 * component specs, without creating any GameObject. Template instances are expanded into merged
 * JSON and walked like plain objects, following the order in which the object builder adds
 * components and children. Parents are visited before their children, since path, matrix and
 * active state are passed down.
 */
#include "engine/data/scene_flatten.h"

#include <list>
#include <nlohmann/json.hpp>

#include "engine/data/object_builder.h"
#include "engine/data/scene_manager.h"

namespace engine {
namespace {

// Child levels and template expansions both count. Depth 16 is still walked; anything deeper is
// skipped without an error, which also ends a template that contains itself.
constexpr int kMaxDepth = 16;

struct Walker {
    const std::function<void(const FlatObject&)>& visit;
    std::vector<std::string>* errors;
    // Holds the expanded template roots too. It has to be a container whose elements stay put when
    // it grows, because the walk keeps references and pointers into it.
    std::list<Json> merged;  // override-merged component specs, alive for the walk

    // Scale applies first, then rotation, then translation: with scale 2 and position (5, 0, 0),
    // the point (1, 0, 0) lands at (7, 0, 0). A vector is taken only if all three numbers are
    // good, otherwise the default stays.
    Matrix4 Local(const Json& desc) {
        Vector3 pos(0), euler(0), scale(1);
        auto vec = [](const Json& j, Vector3& out) {
            float f[3];
            if (j.is_array() && j.size() == 3 && json::ToFloat(j[0], f[0]) && json::ToFloat(j[1], f[1]) &&
                json::ToFloat(j[2], f[2]))
                out = {f[0], f[1], f[2]};
        };
        if (auto it = desc.find("position"); it != desc.end()) vec(*it, pos);
        if (auto it = desc.find("rotation"); it != desc.end()) vec(*it, euler);
        if (auto it = desc.find("scale"); it != desc.end()) {
            float s = 1;
            if (json::ToFloat(*it, s)) scale = Vector3(s);
            else vec(*it, scale);
        }
        return glm::translate(Matrix4(1), pos) * glm::mat4_cast(math::Euler(euler)) * glm::scale(Matrix4(1), scale);
    }

    // Overrides of an instance, by path below its root, applied to the matching component specs.
    using Overrides = std::vector<std::pair<std::string, const Json*>>;

    void Walk(const Json& desc, const std::string& parentPath, const Matrix4& parentWorld, bool parentActive,
              const Overrides& overrides, const std::string& instancePath, int depth) {
        if (!desc.is_object() || depth > kMaxDepth) return;
        if (auto t = desc.find("template"); t != desc.end() && t->is_string()) {
            std::string error;
            auto tpl = Assets::Load<Template>(t->get<std::string>(), error);
            if (!tpl) {
                if (errors) errors->push_back("template '" + t->get<std::string>() + "': " + error);
                return;
            }
            if (!tpl->json->is_object()) return;  // the builder reports a template that is no object
            // The instance's own keys win over the template root's.
            Json root = *tpl->json;
            // "template" is not copied, so the recursion cannot expand the same instance again. If
            // the template's root has such a key of its own, the next Walk expands that one.
            for (const char* k : {"name", "tag", "layer", "active", "position", "rotation", "scale"})
                if (desc.contains(k)) root[k] = desc[k];
            if (desc.contains("children") && desc["children"].is_array()) {
                if (!root.contains("children")) root["children"] = Json::array();
                // A template whose children are no list is the builder's to report.
                if (root["children"].is_array())
                    for (auto& c : desc["children"]) root["children"].push_back(c);
            }
            // Components the instance adds come after the template root's own, as the builder adds them.
            if (desc.contains("components") && desc["components"].is_array()) {
                if (!root.contains("components")) root["components"] = Json::array();
                if (root["components"].is_array())
                    for (auto& c : desc["components"]) root["components"].push_back(c);
            }
            Overrides inner;
            if (auto o = desc.find("overrides"); o != desc.end() && o->is_array())
                for (auto& ov : *o)
                    if (ov.is_object()) inner.emplace_back(json::StringOr(ov, "path", ""), &ov);
            merged.push_back(std::move(root));
            const Json& r = merged.back();
            // Taken after the merge, so a name given by the instance counts. This becomes the
            // instance path against which the override paths are matched.
            const std::string name = json::StringOr(r, "name", "Object");
            Walk(r, parentPath, parentWorld, parentActive, inner, parentPath.empty() ? name : parentPath + "/" + name,
                 depth + 1);
            return;
        }
        FlatObject o;
        // Fields of the wrong type are the object builder's to report; here they take their defaults.
        const std::string name = json::StringOr(desc, "name", "Object");
        o.path = parentPath.empty() ? name : parentPath + "/" + name;
        o.tag = json::StringOr(desc, "tag", "Untagged");
        if (const Json* layer = json::Find(desc, "layer")) json::ToInt32(*layer, o.layer);
        const Json* active = json::Find(desc, "active");
        // Only an explicit false switches an object off; an inactive parent switches off
        // everything below it.
        o.activeInHierarchy = parentActive && !(active && active->is_boolean() && !active->get<bool>());
        o.localToWorld = parentWorld * Local(desc);
        // The path below the instance's root, to compare with override paths. With the instance at
        // "Yard/Walker", "Yard/Walker/Hips/Head" gives "Hips/Head" and the root gives an empty
        // string. Objects outside an instance get a marker that is not meant to equal any path.
        const std::string rel = o.path == instancePath
                                    ? ""
                                    : (!instancePath.empty() && o.path.rfind(instancePath + "/", 0) == 0
                                           ? o.path.substr(instancePath.size() + 1)
                                           : "\x01");
        if (auto cs = desc.find("components"); cs != desc.end() && cs->is_array()) {
            for (auto& c : *cs) {
                const Json* use = &c;
                for (auto& [p, ov] : overrides) {
                    if (p != rel || !c.contains("type") || !ov->contains("type") || (*ov)["type"] != c["type"])
                        continue;
                    // Works on a copy, as the source JSON is shared. An override replaces whole
                    // values by key: {"hp": 10, "armor": 2} with "hp" 50 becomes {"hp": 50,
                    // "armor": 2}. A second match builds on the first, since it copies from the
                    // merged spec.
                    Json m = *use;
                    for (auto it = ov->begin(); it != ov->end(); ++it)
                        if (it.key() != "path") m[it.key()] = it.value();
                    merged.push_back(std::move(m));
                    use = &merged.back();
                }
                o.components.push_back(use);
            }
        }
        visit(o);
        if (auto ch = desc.find("children"); ch != desc.end() && ch->is_array())
            for (auto& c : *ch)
                Walk(c, o.path, o.localToWorld, o.activeInHierarchy, overrides, instancePath, depth + 1);
    }
};

}  // namespace

bool FlatObject::Has(std::string_view type) const { return Find(type) != nullptr; }

// Gives the first component of the type in list order, or null.
const Json* FlatObject::Find(std::string_view type) const {
    for (const Json* c : components) {
        auto t = c->find("type");
        if (t != c->end() && t->is_string() && t->get<std::string>() == type) return c;
    }
    return nullptr;
}

// Makes no visit when there is no JSON or no "objects" array. Component pointers handed to visit
// may point into the walker's merged copies, so they must not be kept after this returns.
void FlattenScene(const SceneDocument& doc, const std::function<void(const FlatObject&)>& visit,
                  std::vector<std::string>* errors) {
    if (!doc.json) return;
    auto objs = doc.json->find("objects");
    if (objs == doc.json->end() || !objs->is_array()) return;
    Walker w{visit, errors, {}};
    for (auto& o : *objs) w.Walk(o, "", Matrix4(1), true, {}, "", 0);
}

}  // namespace engine
