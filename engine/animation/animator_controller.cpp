/*
 * Builds an AnimatorController from parsed JSON, turning the names in the file into indices.
 * ReadAnimatorController reads the parameters first, then each layer, and within a layer the
 * states before the default state and the transitions, since each part looks up names in the ones
 * before it. The readers share one ReadContext: they report a problem there, with Segment objects
 * in scope for the place, and mostly carry on so that one pass can list several mistakes. The
 * entry function then returns null if the error count has grown, so half-read values do not reach
 * a caller.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/data/asset.h"

namespace engine {

// Linear search; the index is what transitions and defaultState store. While a layer is being read
// it sees just the states added so far, which ReadState uses to detect duplicates and
// ReadTransition relies on being complete.
int AnimatorLayer::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// A mask entry covers the bone itself and its descendants. The character after the prefix must be
// '/', so "Hips/Spine" (10 characters) covers "Hips/Spine/Chest", where bone[10] is '/', but not
// "Hips/Spine2", where bone[10] is '2'. The length test comes first and keeps bone[m.size()] in
// range.
bool AnimatorLayer::InMask(std::string_view bone) const {
    if (mask.empty()) return true;
    for (const std::string& m : mask)
        if (bone == m || (bone.size() > m.size() && bone.substr(0, m.size()) == m && bone[m.size()] == '/'))
            return true;
    return false;
}

// The returned index is stored in conditions and speed parameters, so the order of parameters must
// not change once layers have been read.
int AnimatorController::FindParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view n) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == n) return static_cast<int>(i);
    return -1;
}

// Names come in order of first use, layer by layer. States without a clip are left out.
// ReadAnimatorOverrideSet checks its keys against this list.
std::vector<std::string> AnimatorController::ClipNames() const {
    std::vector<std::string> out;
    for (const AnimatorLayer& l : layers)
        for (const AnimatorState& s : l.states)
            if (!s.clipName.empty() && std::find(out.begin(), out.end(), s.clipName) == out.end())
                out.push_back(s.clipName);
    return out;
}

namespace {

// Shortens a value for an error message: up to 60 characters stay whole, and 61 become 57 plus the
// three dots, so 60 is the upper limit.
std::string Dump(const Json& j) {
    std::string s = j.dump();
    return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

// Reports each key that is not in the known list and names the accepted ones. It returns nothing,
// so the caller reads on, but the added error still makes ReadAnimatorController return null. j
// must be an object, because key() is valid only on object iterators; the callers check that
// first.
void UnknownKeys(const Json& j, std::initializer_list<std::string_view> known, std::string_view what, ReadContext& c) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (auto k : known) ok |= (k == it.key());
        if (ok) continue;
        std::string list;
        for (auto k : known) list += (list.empty() ? "" : ", ") + std::string(k);
        ReadContext::Segment seg(c, it.key());
        c.Error("unknown key '" + it.key() + "' of " + std::string(what) + " (" + list + ")");
    }
}

// Callers test the result before checking a range, so a value of the wrong type gives one message
// and not a second one about its range.
bool ReadNumber(const Json& j, float& out, ReadContext& c, std::string_view what) {
    if (!json::ToFloat(j, out)) {
        c.Error("expected " + std::string(what) + ", found " + Dump(j));
        return false;
    }
    return true;
}

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    // Reached only by a value outside the enum.
    return "?";
}

// Adds one parameter per key; its position in ctl.parameters is the index that conditions keep. An
// entry with a bad type is skipped, so conditions that use it are reported as well. A JSON object
// holds each key once, which is why there is no duplicate check as there is for states.
void ReadParameters(const Json& j, AnimatorController& ctl, ReadContext& c) {
    if (!j.is_object()) {
        c.Error("expected an object of parameter names to types (\"int\", \"float\", \"bool\", \"trigger\")");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        ReadContext::Segment seg(c, it.key());
        AnimatorParameter p;
        p.name = it.key();
        // Both forms lead to one type string: for "jump": "trigger" it is the value itself, for
        // {"type": "float", "default": 1} it is the "type" member.
        const Json* type = it->is_string() ? &*it : json::Find(*it, "type");
        if (!type || !type->is_string()) {
            c.Error("a parameter is \"int\", \"float\", \"bool\" or \"trigger\", or {\"type\", \"default\"}");
            continue;
        }
        const std::string t = type->get<std::string>();
        if (t == "int") p.type = AnimatorParameterType::Int;
        else if (t == "float") p.type = AnimatorParameterType::Float;
        else if (t == "bool") p.type = AnimatorParameterType::Bool;
        else if (t == "trigger") p.type = AnimatorParameterType::Trigger;
        else {
            c.Error("unknown parameter type '" + t + "' (int, float, bool, trigger)");
            continue;
        }
        if (it->is_object()) {
            UnknownKeys(*it, {"type", "default"}, "a parameter", c);
            if (const Json* d = json::Find(*it, "default")) {
                ReadContext::Segment s2(c, "default");
                // Only the default field that matches the type is written; the other two keep
                // their zero values.
                switch (p.type) {
                    case AnimatorParameterType::Int: ReadValue(*d, p.defaultInt, c); break;
                    case AnimatorParameterType::Float: ReadNumber(*d, p.defaultFloat, c, "a number"); break;
                    case AnimatorParameterType::Bool: ReadValue(*d, p.defaultBool, c); break;
                    case AnimatorParameterType::Trigger: c.Error("a trigger has no default"); break;
                }
            }
        }
        // A parameter with a bad default is still added, so conditions naming it resolve and do
        // not add misleading "unknown parameter" errors.
        ctl.parameters.push_back(std::move(p));
    }
}

// Resolves the parameter first, because its type decides which comparisons are allowed and which
// value field is filled. On false the error has been reported and cond may be partly filled, so
// the caller must drop it.
bool ReadCondition(const Json& j, const AnimatorController& ctl, AnimatorCondition& cond, ReadContext& c) {
    if (!j.is_object()) {
        c.Error("expected a condition {parameter, equals | notEquals | greater | less}, found " + Dump(j));
        return false;
    }
    UnknownKeys(j, {"parameter", "equals", "notEquals", "greater", "less"}, "a condition", c);
    const Json* name = json::Find(j, "parameter");
    if (!name || !name->is_string()) {
        c.Error("a condition needs a \"parameter\" name");
        return false;
    }
    cond.parameter = ctl.FindParameter(name->get<std::string>());
    if (cond.parameter < 0) {
        ReadContext::Segment seg(c, "parameter");
        c.Error("unknown parameter '" + name->get<std::string>() + "'");
        return false;
    }
    const AnimatorParameter& p = ctl.parameters[static_cast<size_t>(cond.parameter)];
    // The order must match the first four values of ConditionMode, because the position is cast to
    // the enum: "greater" is at 2, which is ConditionMode::Greater. Reordering one without the
    // other would swap comparisons with no error.
    const char* modes[] = {"equals", "notEquals", "greater", "less"};
    const Json* value = nullptr;
    int found = 0;
    for (int m = 0; m < 4; ++m)
        if (const Json* v = json::Find(j, modes[m])) {
            value = v;
            cond.mode = static_cast<ConditionMode>(m);
            ++found;
        }
    // The loop keeps the last match, so without this check {"greater": 1, "less": 5} would quietly
    // become "less than 5".
    if (found > 1) {
        c.Error("a condition compares once: one of equals, notEquals, greater, less");
        return false;
    }
    const std::string kind = TypeName(p.type);
    // With no comparison, a trigger waits to be set and a bool means "is true": {"parameter":
    // "weaponChange"} reads as equals true. Int and float have no such short form.
    if (found == 0) {
        if (p.type == AnimatorParameterType::Trigger) {
            cond.mode = ConditionMode::Trigger;
            return true;
        }
        if (p.type == AnimatorParameterType::Bool) {
            cond.mode = ConditionMode::Equals;
            cond.boolValue = true;
            return true;
        }
        c.Error("a condition on " + kind + " parameter '" + p.name + "' needs a comparison");
        return false;
    }
    // Here found is 1, so mode came from the table and indexes it within 0..3.
    ReadContext::Segment seg(c, modes[static_cast<int>(cond.mode)]);
    switch (p.type) {
        case AnimatorParameterType::Int:
            if (!json::ToInt32(*value, cond.intValue)) {
                c.Error("int parameter '" + p.name + "' compares with a 32-bit integer, found " + Dump(*value));
                return false;
            }
            return true;
        case AnimatorParameterType::Float:
            if (cond.mode != ConditionMode::Greater && cond.mode != ConditionMode::Less) {
                c.Error("float parameter '" + p.name + "' compares with greater or less only");
                return false;
            }
            return ReadNumber(*value, cond.floatValue, c, "a number");
        case AnimatorParameterType::Bool:
            if (cond.mode != ConditionMode::Equals && cond.mode != ConditionMode::NotEquals) {
                c.Error("bool parameter '" + p.name + "' compares with equals or notEquals only");
                return false;
            }
            if (!value->is_boolean()) {
                c.Error("bool parameter '" + p.name + "' compares with true or false, found " + Dump(*value));
                return false;
            }
            // Folds notEquals into equals so a bool condition has one mode at run time. For
            // "notEquals": true this gives true == false, so boolValue is false; for "notEquals":
            // false it gives false == false, so true. It must run before the next line overwrites
            // the mode it reads.
            cond.boolValue = value->get<bool>() == (cond.mode == ConditionMode::Equals);
            cond.mode = ConditionMode::Equals;
            return true;
        case AnimatorParameterType::Trigger: c.Error("trigger '" + p.name + "' takes no comparison"); return false;
    }
    return false;
}

// Checks all the fields before giving up, then stores the transition only if each was good. The
// layer's states must all be read by now, since both ends are looked up by name. Appending keeps
// file order, which decides the priority between transitions.
void ReadTransition(const Json& j, const AnimatorController& ctl, AnimatorLayer& layer, ReadContext& c) {
    if (!j.is_object()) {
        c.Error("expected a transition {from, to, conditions, duration, exitTime}, found " + Dump(j));
        return;
    }
    UnknownKeys(j, {"from", "to", "conditions", "duration", "exitTime", "canTransitionToSelf"}, "a transition", c);
    AnimatorTransition t;
    bool ok = true;
    // -2 is unresolved, -1 is "Any", 0 and up a state index. FindState also gives -1 for an
    // unknown name, so it is the ok flag, not the value of from, that keeps a misspelt state from
    // being stored as an "Any" transition.
    int from = -2;
    if (const Json* f = json::Find(j, "from"); !f || !f->is_string()) {
        c.Error("a transition needs \"from\": a state name or \"Any\"");
        ok = false;
    } else if (f->get<std::string>() == "Any") {
        from = -1;
    } else if ((from = layer.FindState(f->get<std::string>())) < 0) {
        ReadContext::Segment seg(c, "from");
        c.Error("unknown state '" + f->get<std::string>() + "' in layer '" + layer.name + "'");
        ok = false;
    }
    if (const Json* to = json::Find(j, "to"); !to || !to->is_string()) {
        c.Error("a transition needs \"to\": a state name");
        ok = false;
    } else if ((t.to = layer.FindState(to->get<std::string>())) < 0) {
        ReadContext::Segment seg(c, "to");
        c.Error("unknown state '" + to->get<std::string>() + "' in layer '" + layer.name + "'");
        ok = false;
    }
    if (const Json* d = json::Find(j, "duration")) {
        ReadContext::Segment seg(c, "duration");
        if (!ReadNumber(*d, t.duration, c, "a blend time in seconds")) ok = false;
        else if (t.duration < 0) {
            c.Error("a blend time is 0 or more seconds");
            ok = false;
        }
    }
    // Without the key exitTime stays -1, which means none. A negative number in the file must
    // therefore be refused, or it would silently turn the exit time off.
    if (const Json* e = json::Find(j, "exitTime")) {
        ReadContext::Segment seg(c, "exitTime");
        if (!ReadNumber(*e, t.exitTime, c, "a normalized time (1 = the clip's end)")) ok = false;
        else if (t.exitTime < 0) {
            c.Error("an exit time is 0 or more (1 = the clip's end)");
            ok = false;
        }
    }
    if (const Json* s = json::Find(j, "canTransitionToSelf")) {
        ReadContext::Segment seg(c, "canTransitionToSelf");
        ReadValue(*s, t.canTransitionToSelf, c);
    }
    if (const Json* conds = json::Find(j, "conditions")) {
        ReadContext::Segment seg(c, "conditions");
        if (!conds->is_array()) {
            c.Error("expected an array of conditions");
            ok = false;
        } else {
            for (size_t i = 0; i < conds->size(); ++i) {
                ReadContext::Segment s2(c, i);
                AnimatorCondition cond;
                // One bad condition rejects the whole transition: kept with the remaining
                // conditions, it would fire more easily than the file says.
                if (ReadCondition((*conds)[i], ctl, cond, c)) t.conditions.push_back(cond);
                else ok = false;
            }
        }
    }
    // Testing ok first avoids a second, misleading error when the conditions were given but could
    // not be read, which also leaves the list empty.
    if (ok && t.conditions.empty() && t.exitTime < 0) {
        c.Error("a transition needs conditions or an exit time (else it would fire every frame)");
        ok = false;
    }
    if (!ok) return;
    if (from == -1) layer.anyState.push_back(std::move(t));
    else layer.states[static_cast<size_t>(from)].transitions.push_back(std::move(t));
}

// A state without a usable name is not added. Once the name is accepted, later mistakes are
// reported but the state is still added, so transitions to it resolve and the error list stays
// short.
void ReadState(const Json& j, const AnimatorController& ctl, AnimatorLayer& layer, ReadContext& c) {
    if (!j.is_object()) {
        c.Error("expected a state {name, clip, speed, speedParameter}, found " + Dump(j));
        return;
    }
    UnknownKeys(j, {"name", "clip", "speed", "speedParameter"}, "a state", c);
    AnimatorState s;
    const Json* name = json::Find(j, "name");
    if (!name || !name->is_string() || name->get<std::string>().empty()) {
        c.Error("a state needs a \"name\"");
        return;
    }
    s.name = name->get<std::string>();
    // ReadTransition tests for "Any" before it looks up states, so a state of that name could not
    // be used as the "from" of a transition.
    if (s.name == "Any") {
        ReadContext::Segment seg(c, "name");
        c.Error("\"Any\" names the any-state of transitions; choose another state name");
        return;
    }
    // s is not in the layer yet, so a match is an earlier state and the first of two equal names
    // stays.
    if (layer.FindState(s.name) >= 0) {
        ReadContext::Segment seg(c, "name");
        c.Error("a second state named '" + s.name + "' in layer '" + layer.name + "'");
        return;
    }
    // The key is optional: without it clipName stays empty and clip null, which is the state that
    // plays nothing.
    if (const Json* clip = json::Find(j, "clip")) {
        ReadContext::Segment seg(c, "clip");
        if (!clip->is_string() || clip->get<std::string>().empty()) {
            c.Error("expected a clip name");
        } else {
            s.clipName = clip->get<std::string>();
            std::string error;
            s.clip = Assets::Load<AnimationClip>(s.clipName, error);
            if (!s.clip) c.Error("clip '" + s.clipName + "': " + error);
        }
    }
    if (const Json* sp = json::Find(j, "speed")) {
        ReadContext::Segment seg(c, "speed");
        // The range is tested only if a number was read. Resetting to 1 keeps the field within its
        // rule, while the error still rejects the controller.
        if (ReadNumber(*sp, s.speed, c, "a playback speed") && s.speed < 0) {
            c.Error("a playback speed is 0 or more");
            s.speed = 1;
        }
    }
    if (const Json* sp = json::Find(j, "speedParameter")) {
        ReadContext::Segment seg(c, "speedParameter");
        if (!sp->is_string()) {
            c.Error("expected the name of a float parameter");
        } else {
            s.speedParameter = ctl.FindParameter(sp->get<std::string>());
            // The type check needs a valid index, so the unknown name is handled first. A
            // parameter of another type is set back to -1, the value for no speed parameter.
            if (s.speedParameter < 0) {
                c.Error("unknown parameter '" + sp->get<std::string>() + "'");
            } else if (ctl.parameters[static_cast<size_t>(s.speedParameter)].type != AnimatorParameterType::Float) {
                c.Error("speed parameter '" + sp->get<std::string>() + "' must be a float parameter");
                s.speedParameter = -1;
            }
        }
    }
    layer.states.push_back(std::move(s));
}

// Fills the layer in place. After an early return it may have no states; the caller still adds it,
// but the reported error makes the final result null.
void ReadLayer(const Json& j, const AnimatorController& ctl, AnimatorLayer& layer, size_t index, ReadContext& c) {
    if (!j.is_object()) {
        c.Error("expected a layer {name, weight, states, transitions, defaultState}, found " + Dump(j));
        return;
    }
    UnknownKeys(j, {"name", "weight", "blending", "mask", "defaultState", "states", "transitions"}, "a layer", c);
    // Gives an unnamed layer a name from its zero-based position, "Layer 0" for the first. It is
    // set before the name is read because messages about states use it.
    layer.name = "Layer " + std::to_string(index);
    if (const Json* n = json::Find(j, "name")) {
        ReadContext::Segment seg(c, "name");
        ReadValue(*n, layer.name, c);
    }
    if (const Json* w = json::Find(j, "weight")) {
        ReadContext::Segment seg(c, "weight");
        if (ReadNumber(*w, layer.weight, c, "a weight 0..1") && (layer.weight < 0 || layer.weight > 1)) {
            c.Error("a layer weight is 0..1");
            layer.weight = std::clamp(layer.weight, 0.f, 1.f);
        }
    }
    if (const Json* b = json::Find(j, "blending")) {
        ReadContext::Segment seg(c, "blending");
        if (b->is_string() && b->get<std::string>() == "override") layer.blending = LayerBlending::Override;
        else if (b->is_string() && b->get<std::string>() == "additive") layer.blending = LayerBlending::Additive;
        else c.Error("blending is \"override\" or \"additive\"");
    }
    if (const Json* m = json::Find(j, "mask")) {
        ReadContext::Segment seg(c, "mask");
        ReadValue(*m, layer.mask, c);
    }
    // At least one state is required because defaultState starts at 0 and has to refer to
    // something.
    const Json* states = json::Find(j, "states");
    if (!states || !states->is_array() || states->empty()) {
        c.Error("a layer needs \"states\": an array of at least one state");
        return;
    }
    {
        // The inner block ends this segment before "defaultState" is read, so errors there are not
        // placed under "states".
        ReadContext::Segment seg(c, "states");
        for (size_t i = 0; i < states->size(); ++i) {
            ReadContext::Segment s2(c, i);
            ReadState((*states)[i], ctl, layer, c);
        }
    }
    // If the key is absent, the first state in the file is the default. An unknown name falls back
    // to 0 as well, but only after an error.
    if (const Json* d = json::Find(j, "defaultState")) {
        ReadContext::Segment seg(c, "defaultState");
        std::string name;
        ReadValue(*d, name, c);
        layer.defaultState = layer.FindState(name);
        if (layer.defaultState < 0) {
            c.Error("unknown state '" + name + "' in layer '" + layer.name + "'");
            layer.defaultState = 0;
        }
    }
    // Read after all the states, so a transition may lead to a state listed further down.
    if (const Json* ts = json::Find(j, "transitions")) {
        ReadContext::Segment seg(c, "transitions");
        if (!ts->is_array()) {
            c.Error("expected an array of transitions");
        } else {
            for (size_t i = 0; i < ts->size(); ++i) {
                ReadContext::Segment s2(c, i);
                ReadTransition((*ts)[i], ctl, layer, c);
            }
        }
    }
}

}  // namespace

std::shared_ptr<AnimatorController> ReadAnimatorController(const Json& j, const std::string& name, ReadContext& c) {
    if (!j.is_object()) {
        c.Error("a controller file holds an object {parameters, layers}");
        return nullptr;
    }
    // The context may already hold errors from elsewhere, so success is judged by growth of the
    // count, not by the list being empty.
    const size_t errorsBefore = c.errors().size();
    auto ctl = std::make_shared<AnimatorController>();
    ctl->name = name;
    ctl->file = c.file();
    UnknownKeys(j, {"parameters", "layers"}, "a controller", c);
    // Must come before the layers: conditions and speed parameters are turned into indices of this
    // list as they are read.
    if (const Json* p = json::Find(j, "parameters")) {
        ReadContext::Segment seg(c, "parameters");
        ReadParameters(*p, *ctl, c);
    }
    const Json* layers = json::Find(j, "layers");
    if (!layers || !layers->is_array() || layers->empty()) {
        c.Error("a controller needs \"layers\": an array of at least one layer");
        return nullptr;
    }
    ReadContext::Segment seg(c, "layers");
    for (size_t i = 0; i < layers->size(); ++i) {
        ReadContext::Segment s2(c, i);
        AnimatorLayer layer;
        ReadLayer((*layers)[i], *ctl, layer, i, c);
        // Compared before the layer is added, so it cannot match itself. This also catches an
        // unnamed second layer, called "Layer 1", when the first was given that name.
        if (ctl->FindLayer(layer.name) >= 0) c.Error("a second layer named '" + layer.name + "'");
        ctl->layers.push_back(std::move(layer));
    }
    if (c.errors().size() != errorsBefore) return nullptr;
    return ctl;
}

}  // namespace engine
