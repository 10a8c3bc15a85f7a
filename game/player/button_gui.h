#pragma once
// ButtonGUI: an alternative fire input by touches: a touch that begins in the band 1083 < x < 1242
// (screen pixels) holds the fire flag; any touch that ends anywhere releases it. Logs the mouse
// position every frame.
#include "engine/core/component.h"
#include "engine/data/schema.h"

namespace game {

class ButtonGUI : public engine::Component {
public:
    std::string aTexture;  // unused by the game

    static void Describe(engine::Schema<ButtonGUI>& s);
    void Update() override;
};

}  // namespace game
