/*
 * Turns JSON into actions and calls them by method name. ReadValue fills one Action and defers the
 * check that its method exists. Invoke runs a list in order, looking each target up afresh.
 */
#include "engine/data/action.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/data/component_registry.h"

namespace engine {

void ReadValue(const Json& j, Action& v, ReadContext& c) {
    if (!j.is_object()) {
        c.Error("expected an action {target, method, arg}, found " + std::string(j.type_name()));
        return;
    }
    // An unknown key is reported but does not stop the read.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "method" && it.key() != "arg") {
            ReadContext::Segment seg(c, it.key());
            c.Error("unknown field '" + it.key() + "' of an action");
        }
    auto method = j.find("method");
    if (method == j.end() || !method->is_string()) {
        c.Error("an action needs a \"method\" string");
        return;
    }
    // Stored before the target is read, because the callback below copies it for its check.
    v.method = method->get<std::string>();
    if (auto arg = j.find("arg"); arg != j.end()) {
        ReadContext::Segment seg(c, "arg");
        v.arg = ArgFromJson(*arg, c);
    }
    auto target = j.find("target");
    if (target == j.end()) {
        c.Error("an action needs a \"target\" object path");
        return;
    }
    ReadContext::Segment seg(c, "target");
    // Holds v by reference, so v must stay in place until this has run.
    ReadObjectPath(*target, c, [&v](GameObject* obj, ReadContext& ctx) {
        v.target = Ref<GameObject>(obj);
        // Components of the target may still be arriving (the target is later in the file):
        // check when everything is built.
        const std::string methodName = v.method;
        // If the object is destroyed before the check, this handle reads as null and the check is
        // skipped.
        Ref<GameObject> ref(obj);
        ctx.DeferCheck([ref, methodName](ReadContext& cc) {
            if (ref && !HasMethod(*ref, methodName))
                cc.Error("no method '" + methodName + "' on any component of '" + ref->name + "'");
        });
    });
}

void Invoke(const ActionList& actions) {
    for (const Action& a : actions) {
        GameObject* t = a.target.get();
        // Tested before each call, so a target marked for destruction by an earlier action is
        // skipped.
        if (!t || t->markedForDestroy()) continue;
        if (CallMethod(*t, a.method, a.arg) == 0)
            Log::Warning("call", "no component of '" + t->name + "' has " + a.method);
    }
}

}  // namespace engine
