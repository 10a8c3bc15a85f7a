/*
 * Compares tables of names and numbers kept in code with an animator controller and appends a
 * message to the caller's list for each disagreement it finds. CheckAnimatorNames loads the
 * controller by name, then runs the layer check and the state check on it. Those two share no
 * state, so either can also be called alone on a controller already in memory.
 */
#include "game/animator_names.h"

#include <algorithm>

#include "engine/animation/animator_controller.h"
#include "engine/data/asset.h"
#include "engine/data/validate.h"

namespace game {

namespace {

// The value of `parameter` an "Any" transition enters its state on, or false when it has none.
bool EntryValue(const engine::AnimatorTransition& t, int parameter, int& value) {
    for (const engine::AnimatorCondition& c : t.conditions)
        if (c.parameter == parameter && c.mode == engine::ConditionMode::Equals) {
            // The first Equals condition on the parameter decides; conditions on other parameters
            // are ignored, so a transition that also needs something else still counts as entering
            // on this value.
            value = c.intValue;
            return true;
        }
    return false;
}

}  // namespace

void CheckAnimatorStates(const engine::AnimatorController& controller, const std::string& file,
                         std::string_view parameter, int layer, std::span<const AnimatorName> states,
                         std::vector<std::string>& errors) {
    const std::string quoted = "\"" + std::string(parameter) + "\"";
    const int p = controller.FindParameter(parameter);
    // A parameter of another type is reported like a missing one, because the checks below compare
    // integer condition values.
    if (p < 0 || controller.parameters[static_cast<size_t>(p)].type != engine::AnimatorParameterType::Int) {
        errors.push_back(file + "parameters: the code sets the integer parameter " + quoted);
        return;
    }
    if (layer < 0 || static_cast<size_t>(layer) >= controller.layers.size()) {
        errors.push_back(file + "layers: the code sets " + quoted + " for layer " + std::to_string(layer) +
                         ", which is missing");
        return;
    }
    const engine::AnimatorLayer& l = controller.layers[static_cast<size_t>(layer)];
    const std::string where = file + "layers/" + std::to_string(layer) + " (" + l.name + "): ";
    auto stateName = [&](int index) { return l.states[static_cast<size_t>(index)].name; };

    for (const AnimatorName& s : states) {
        const std::string code = quoted + " " + std::to_string(s.value) + " (" + std::string(s.name) + ")";
        const int index = l.FindState(s.name);
        if (index < 0) {
            errors.push_back(where + "the code's " + code + " has no state of that name");
            // Without an index there is no target to compare, so a missing state gets this one
            // message and its transitions are not examined.
            continue;
        }
        bool entered = false;
        for (const engine::AnimatorTransition& t : l.anyState) {
            int value = 0;
            // For value 3 and a state at index 5, a transition on 3 to index 5 sets `entered`,
            // while one on 3 to index 2 is an error. The loop runs on after a match, so a stray
            // second target is still found.
            if (!EntryValue(t, p, value) || value != s.value) continue;
            if (t.to == index) entered = true;
            else errors.push_back(where + "the code's " + code + " enters the state '" + stateName(t.to) + "'");
        }
        // A value that leads only to a wrong state gets two messages: the one above for the wrong
        // target and this one.
        if (!entered)
            errors.push_back(where + "no transition from Any enters '" + std::string(s.name) + "' on " + code);
    }
    // A value the file acts on that the code has no name for is a state the code cannot reach.
    for (const engine::AnimatorTransition& t : l.anyState) {
        int value = 0;
        if (!EntryValue(t, p, value)) continue;
        const bool named = std::any_of(states.begin(), states.end(),
                                       [&](const AnimatorName& s) { return s.value == value; });
        // The match is by value alone, and two transitions on the same unnamed value give two
        // messages.
        if (!named)
            errors.push_back(where + quoted + " " + std::to_string(value) + " enters '" + stateName(t.to) +
                             "', a state the code has no name for");
    }
}

void CheckAnimatorLayers(const engine::AnimatorController& controller, const std::string& file,
                         std::span<const AnimatorName> layers, std::vector<std::string>& errors) {
    for (const AnimatorName& n : layers) {
        const int at = controller.FindLayer(n.name);
        if (at == n.value) continue;
        // A layer expected at 2 but found at 1 "stands at 1"; a negative index from the lookup
        // means it is missing.
        errors.push_back(file + "layers: the code's layer " + std::to_string(n.value) + " (" + std::string(n.name) +
                         ") " + (at < 0 ? std::string("is missing") : "stands at " + std::to_string(at)));
    }
}

void CheckAnimatorNames(const std::string& name, std::string_view parameter, std::span<const AnimatorName> states,
                        std::span<const AnimatorName> layers, std::vector<std::string>& errors) {
    // A content folder without it (a test's small one) has nothing to hold the names against; the
    // templates that name a missing controller are reported where they name it.
    const std::vector<std::string> present = engine::AssetNamesIn("controllers");
    if (std::find(present.begin(), present.end(), name) == present.end()) return;
    // The prefix carries its own separator, since both checks append their text straight to it.
    const std::string file = "controllers/" + name + ".json: ";
    std::string error;
    const auto controller = engine::Assets::Load<engine::AnimatorController>(name, error);
    if (!controller) {
        errors.push_back(file + "the code's animation states need it: " + error);
        return;
    }
    CheckAnimatorLayers(*controller, file, layers, errors);
    // States are checked on layer 0 only; a parameter that drives another layer needs its own
    // CheckAnimatorStates call.
    CheckAnimatorStates(*controller, file, parameter, 0, states, errors);
}

}  // namespace game
