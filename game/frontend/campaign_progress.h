#pragma once
// CampaignProgress: the line on a campaign's card in the campaign map that says how far the player
// is: "n/20 CLEARED" from the player record's won missions of that campaign, every frame.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"

namespace engine {
class Text;
}

namespace game {

class SaveData;

class CampaignProgress : public engine::Component {
public:
    int campaign = 1;  // 1-3: missions 20(campaign-1)+1 to 20 campaign
    engine::Ref<engine::Text> progressText;

    static void Describe(engine::Schema<CampaignProgress>& s);
    void Update() override;

    // Won missions of `campaign` in the record.
    static int Cleared(const SaveData& record, int campaign);

private:
    engine::Ref<SaveData> saveData;
};

}  // namespace game
