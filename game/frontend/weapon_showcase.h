#pragma once
// WeaponShowcase: the holder of the shop's 3D weapon display in the menu scene. The menu controller
// and the shop live on across scene loads while the menu scene's objects do not, so each time the
// scene starts its showcase hands itself (and its eight models, by weapon number) to MenuButtons
// and WeaponUpgrades, which show it with the shop and turn the selected model.
#include <array>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"
#include "game/state/player_data.h"

namespace game {

class WeaponShowcase : public engine::Component {
public:
    std::array<engine::Ref<engine::GameObject>, kWeaponCount> models{};  // by weapon number 0-7

    static void Describe(engine::Schema<WeaponShowcase>& s);
    void Start() override;
};

}  // namespace game
