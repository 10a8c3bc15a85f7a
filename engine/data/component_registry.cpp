/*
 * Runs methods by name on a game object by looking the name up in the schema of each component's
 * class. "SetActive" is handled before any component is asked, so a component method of that name
 * is not reached from here. Arguments are converted to the type the method declares before the
 * call.
 */
#include "engine/data/component_registry.h"

#include "engine/core/log.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry r;
    return r;
}

const SchemaData& ComponentRegistry::EmptySchema() {
    static const SchemaData empty;
    return empty;
}

bool HasMethod(const GameObject& obj, std::string_view method) {
    if (method == "SetActive") return true;
    for (auto& c : obj.components())
        if (c->type() && c->type()->schema->FindMethod(method)) return true;
    return false;
}

int CallMethod(GameObject& obj, std::string_view method, const Arg& arg) {
    if (method == "SetActive") {
        Arg b;
        if (!ConvertArg(arg, ArgType::Bool, b)) {
            Log::Error("call", "SetActive on '" + obj.name + "' needs a bool, got " + ArgToString(arg));
            return 0;
        }
        obj.SetActive(std::get<bool>(b));
        return 1;
    }
    int called = 0;
    // Index loop: a method may add components.
    for (size_t i = 0; i < obj.components().size(); ++i) {
        Component* c = obj.components()[i].get();
        // A component with no type record has no schema to search, and one already marked for
        // destruction gets no more calls.
        if (!c->type() || c->markedForDestroy()) continue;
        const MethodDesc* m = c->type()->schema->FindMethod(method);
        if (!m) continue;
        Arg converted;
        if (!ConvertArg(arg, m->argType, converted)) {
            Log::Error("call", std::string(method) + " of " + c->type()->name + " on '" + obj.name +
                                   "': wrong argument " + ArgToString(arg));
            // Only this component is passed over; others with the method may declare another
            // argument type and still run.
            continue;
        }
        m->call(c, converted);
        ++called;
    }
    return called;
}

}  // namespace engine
