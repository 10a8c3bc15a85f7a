// The UI pieces under a root that a test measures, each with its screen rectangle: one walk over the
// active tree for the layout tests (menus, HUD, safe area), the choice of pieces left to each test.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace test {

enum class Pick {
    Take,   // list this object, then look below it
    Pass,   // not this object, but look below it
    Prune,  // neither this object nor anything below it
};

// Every active object under root (root included) that `pick` takes and that has a RectTransform,
// with its name and screen rectangle; inactive objects end their branch.
inline std::vector<std::pair<std::string, engine::Rect>> ScreenRects(
    engine::GameObject& root, const std::function<Pick(engine::GameObject&)>& pick) {
    std::vector<std::pair<std::string, engine::Rect>> out;
    std::vector<engine::Transform*> todo{&root.transform()};
    while (!todo.empty()) {
        engine::Transform* t = todo.back();
        todo.pop_back();
        engine::GameObject& o = t->gameObject();
        if (!o.activeInHierarchy()) continue;
        const Pick p = pick(o);
        if (p == Pick::Prune) continue;
        if (p == Pick::Take)
            if (const auto* rt = o.GetComponent<engine::RectTransform>()) out.emplace_back(o.name, rt->screenRect);
        for (engine::Transform* c : t->children()) todo.push_back(c);
    }
    return out;
}

}  // namespace test
