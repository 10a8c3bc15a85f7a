/*
 * Reads a set of replacement clips for one controller and looks replacements up by original clip
 * name. The controller is loaded first, because its ClipNames() decides which keys are valid; then
 * each replacement clip is loaded and stored beside the name it replaces. Errors are collected in
 * the ReadContext, and if any were added the result is null.
 */
#include "engine/animation/animator_override_set.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/data/asset.h"

namespace engine {

// Returns the address of the stored pointer, so it stays valid only while clips is unchanged. Null
// means no replacement.
const std::shared_ptr<const AnimationClip>* AnimatorOverrideSet::Find(std::string_view original) const {
    for (const auto& [from, clip] : clips)
        if (from == original) return &clip;
    return nullptr;
}

std::shared_ptr<AnimatorOverrideSet> ReadAnimatorOverrideSet(const Json& j, const std::string& name, ReadContext& c) {
    if (!j.is_object()) {
        c.Error("an override set file holds an object {controller, clips}");
        return nullptr;
    }
    // Only errors added from here on count against this set.
    const size_t errorsBefore = c.errors().size();
    auto set = std::make_shared<AnimatorOverrideSet>();
    set->name = name;
    set->file = c.file();
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "controller" && it.key() != "clips") {
            ReadContext::Segment seg(c, it.key());
            c.Error("unknown key '" + it.key() + "' of an override set (controller, clips)");
        }
    const Json* ctl = json::Find(j, "controller");
    if (!ctl || !ctl->is_string() || ctl->get<std::string>().empty()) {
        c.Error("an override set needs the \"controller\" whose clips it replaces");
        return nullptr;
    }
    set->controllerName = ctl->get<std::string>();
    {
        ReadContext::Segment seg(c, "controller");
        std::string error;
        set->controller = Assets::Load<AnimatorController>(set->controllerName, error);
        if (!set->controller) c.Error("controller '" + set->controllerName + "': " + error);
    }
    const Json* clips = json::Find(j, "clips");
    if (!clips || !clips->is_object()) {
        c.Error("an override set needs \"clips\": an object of the controller's clip names to replacements");
        return nullptr;
    }
    ReadContext::Segment seg(c, "clips");
    // If the controller failed to load, the name check below is skipped; otherwise every key would
    // be reported as unknown on top of the real error.
    const std::vector<std::string> known = set->controller ? set->controller->ClipNames() : std::vector<std::string>{};
    for (auto it = clips->begin(); it != clips->end(); ++it) {
        ReadContext::Segment s2(c, it.key());
        if (set->controller && std::find(known.begin(), known.end(), it.key()) == known.end()) {
            c.Error("controller '" + set->controllerName + "' plays no clip '" + it.key() + "'");
            continue;
        }
        if (!it->is_string() || it->get<std::string>().empty()) {
            c.Error("expected the name of the replacement clip");
            continue;
        }
        std::string error;
        auto clip = Assets::Load<AnimationClip>(it->get<std::string>(), error);
        if (!clip) {
            c.Error("clip '" + it->get<std::string>() + "': " + error);
            continue;
        }
        // Keys of a JSON object are unique, so each original name appears once.
        set->clips.emplace_back(it.key(), std::move(clip));
    }
    if (c.errors().size() != errorsBefore) return nullptr;
    return set;
}

}  // namespace engine
