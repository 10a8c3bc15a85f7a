#pragma once
// HudLayoutEditor: the player lays the touch controls out as they like. It sits on a full-screen
// surface above the player's HUD in the scene "HudLayoutEditor" and takes every pointer, so the
// controls under it do not act: a finger (or the mouse) on a control drags it about, on the control's
// outer corner band it resizes it about its middle (within the settings' limits), RESET puts every
// control back where it was made and DONE keeps the layout in the settings file and goes back to
// the scene the editor was opened from. The left-handed mirror is shown as the player will see it.
//
// Open it from anywhere with HudLayoutEditor::Open() (the settings panel's button), or with
// `shamble --scene HudLayoutEditor`.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/schema.h"
#include "game/settings/player_settings.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class HudLayout;

class HudLayoutEditor : public engine::Component {
public:
    static constexpr const char* kSceneName = "HudLayoutEditor";
    // Share of a control's size, from its outer edge inwards, that resizes rather than moves.
    static constexpr float kCornerBand = 0.25f;

    engine::Ref<engine::Text> selectedText;  // names the control in hand (optional)

    static void Describe(engine::Schema<HudLayoutEditor>& s);

    // Loads the editor's scene; DONE comes back to the scene active now.
    static void Open();

    void Start() override;
    void Update() override;
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;
    void OnDestroy() override;

    void ResetLayout();  // RESET
    void Done();         // DONE: saves and goes back

    // The layout being edited (saved by Done).
    const PlayerSettings& editing() const { return editing_; }

private:
    HudLayout* Layout();
    engine::Vector2 PointerPosition() const;
    void Show();

    PlayerSettings editing_;
    engine::Ref<HudLayout> layout_;
    std::string control_;  // the control in hand; "" when none
    bool resizing_ = false;
    int pointerId_ = 0;
    engine::Vector2 last_{0, 0};
    float grabDistance_ = 1;  // resizing: pointer's distance from the middle at the grab, screen pixels
    float grabScale_ = 1;
    static inline std::string returnScene_;
};

}  // namespace game
