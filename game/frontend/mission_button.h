#pragma once
// MissionButton: one button of a campaign's mission list. Each frame its image takes the unlock
// colour of its mission from the player record: (217, 189, 164) when the mission may be started,
// (90, 90, 90) while it is locked; the lock icon shows exactly while it is locked. When it starts
// it writes the mission's name from the mission table (or "MISSION N") into its label. The choice
// itself is MenuButtons.LoadMission, bound to the button, which tests the unlock again.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class SaveData;

class MissionButton : public engine::Component {
public:
    int missionNumber = 1;                       // 1-60
    engine::Ref<engine::Text> nameText;          // optional: the mission's name
    engine::Ref<engine::GameObject> lockIcon;    // optional: shown while the mission is locked
    engine::Ref<engine::GameObject> passedIcon;  // optional: shown once the mission is won

    static void Describe(engine::Schema<MissionButton>& s);
    void Start() override;
    void Update() override;

private:
    engine::Ref<SaveData> saveData;
    engine::Ref<engine::Image> image;
};

}  // namespace game
