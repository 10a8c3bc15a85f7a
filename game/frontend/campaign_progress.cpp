/*
 * Counts the won missions in one campaign's share of the player record and writes the count to a
 * text. Update finds the record, Cleared does the counting, and the text is assigned only when the
 * line differs.
 */
#include "game/frontend/campaign_progress.h"

#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "game/state/save_data.h"

namespace game {

namespace {
// The missions are split evenly over three campaigns: 60 / 3 = 20.
constexpr int kPerCampaign = kMissionCount / 3;
}

void CampaignProgress::Describe(engine::Schema<CampaignProgress>& s) {
    s.Field("campaign", &CampaignProgress::campaign, [](const int& v, engine::ReadContext& c) {
         if (v < 1 || v > 3) c.Error("campaign must be 1 to 3, found " + std::to_string(v));
     }).Field("progressText", &CampaignProgress::progressText);
}

int CampaignProgress::Cleared(const SaveData& record, int campaign) {
    if (campaign < 1 || campaign > 3) return 0;
    int n = 0;
    // Campaign 2 covers indices 20 to 39, which are missions 21 to 40.
    for (int m = (campaign - 1) * kPerCampaign; m < campaign * kPerCampaign; ++m)
        n += record.passedLevel[static_cast<size_t>(m)];
    return n;
}

void CampaignProgress::Update() {
    // Tried again each frame until the record is found.
    if (!saveData)
        if (engine::GameObject* controller = engine::FindWithTag("GameController"))
            saveData = controller->GetComponent<SaveData>();
    if (!saveData || !progressText) return;
    const std::string line = std::to_string(Cleared(*saveData, campaign)) + "/" + std::to_string(kPerCampaign) +
                             " CLEARED";
    if (progressText->text != line) progressText->text = line;
}

}  // namespace game
