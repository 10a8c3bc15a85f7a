#pragma once
// PostProcessSettings: switches the camera's post-processing stack with the player's graphics
// quality, every frame, so a change in the settings menu shows on the next frame: on only at high
// quality (qualityLevel 2, or any value the menu does not offer), off at low and medium.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace engine {
class PostProcessStack;
}

namespace game {

class SaveData;

class PostProcessSettings : public engine::Component {
public:
    engine::Ref<engine::PostProcessStack> postProcess;  // the camera's stack

    static void Describe(engine::Schema<PostProcessSettings>& s);
    void Start() override;
    void Update() override;

    // Whether the stack is on at a quality level.
    static bool StackOnAt(int qualityLevel) { return qualityLevel != 0 && qualityLevel != 1; }

private:
    engine::Ref<SaveData> saveData;  // of the object tagged "GameController", found at start
};

}  // namespace game
