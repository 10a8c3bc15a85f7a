#pragma once
// Action lists: authored calls {target, method, arg} run by buttons, tutorial steps and the like.
// JSON: [{"target": "Canvas/PausePanel", "method": "SetActive", "arg": true}, ...]
#include <string>
#include <vector>

#include "engine/data/schema.h"

namespace engine {

struct Action {
    Ref<GameObject> target;
    std::string method;
    Arg arg;
};
using ActionList = std::vector<Action>;

// Reads one action; checks, once the tree is complete, that the target has the method.
void ReadValue(const Json& j, Action& v, ReadContext& c);

// Runs the calls in order; a destroyed target is skipped.
void Invoke(const ActionList& actions);

}  // namespace engine
