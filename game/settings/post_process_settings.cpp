#include "game/settings/post_process_settings.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/post_process_stack.h"
#include "game/state/save_data.h"

namespace game {

void PostProcessSettings::Describe(engine::Schema<PostProcessSettings>& s) {
    s.Field("postProcess", &PostProcessSettings::postProcess);
}

void PostProcessSettings::Start() {
    if (engine::GameObject* controller = engine::FindWithTag("GameController"))
        saveData = controller->GetComponent<SaveData>();
}

void PostProcessSettings::Update() {
    // Without the record or the stack there is nothing to switch (a scene started on its own).
    SaveData* save = saveData.get();
    engine::PostProcessStack* stack = postProcess.get();
    if (!save || !stack) return;
    stack->SetEnabled(StackOnAt(save->qualityLevel));
}

}  // namespace game
