/*
 * Keeps a mission button's colour and icons in step with the player record. Start writes the label
 * once, while Update looks up the record and the image, then compares the mission's unlocked and
 * passed flags with what is shown.
 */
#include "game/frontend/mission_button.h"

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/frontend/mission_names.h"
#include "game/state/menu_buttons.h"
#include "game/state/save_data.h"

namespace game {

void MissionButton::Describe(engine::Schema<MissionButton>& s) {
    s.Field("missionNumber", &MissionButton::missionNumber,
            [](const int& v, engine::ReadContext& c) {
                if (v < 1 || v > kMissionCount) c.Error("missionNumber must be 1 to 60, found " + std::to_string(v));
            })
        .Field("nameText", &MissionButton::nameText)
        .Field("lockIcon", &MissionButton::lockIcon)
        .Field("passedIcon", &MissionButton::passedIcon);
}

void MissionButton::Start() {
    if (nameText) nameText->text = MissionName(missionNumber);
}

void MissionButton::Update() {
    // Both references are kept once found; until then the lookup is repeated each frame.
    if (!saveData)
        if (engine::GameObject* controller = engine::FindWithTag("GameController"))
            saveData = controller->GetComponent<SaveData>();
    if (!image) image = GetComponent<engine::Image>();
    // The range test guards the array indices below, which are the mission number less one.
    if (!saveData || missionNumber < 1 || missionNumber > kMissionCount) return;
    const size_t i = static_cast<size_t>(missionNumber - 1);
    const bool open = saveData->unlockedLevel[i];
    if (image) image->color = open ? MenuButtons::kHighlight : MenuButtons::kLocked;
    // Equal values mean the icon is wrong, since it must be active when the mission is not open;
    // SetActive is called only then.
    if (lockIcon && lockIcon->activeSelf() == open) lockIcon->SetActive(!open);
    if (passedIcon) {
        const bool passed = saveData->passedLevel[i];
        if (passedIcon->activeSelf() != passed) passedIcon->SetActive(passed);
    }
}

}  // namespace game
