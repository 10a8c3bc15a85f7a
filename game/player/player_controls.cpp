/*
 * Decides each frame whether the player is on touch or desktop input and drives the game to match.
 * OnInput first gives new HUDs a layout, then updates the device, then plays desktop input into
 * movement, cameras and the fire button. The device chosen in the second step is what the third
 * acts on, while suspension freezes the device and makes the third step release whatever it held.
 */
#include "game/player/player_controls.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "game/player/button_controller.h"
#include "game/player/camera_movement.h"
#include "game/player/hud_layout.h"
#include "game/player/player_health.h"
#include "game/player/player_movement.h"
#include "game/settings/player_settings.h"

namespace game {

PlayerControls& PlayerControls::Install(engine::Engine& engine) {
    // Installing twice is harmless: the system already in the engine is returned, so its device
    // and firing state survive.
    if (auto* existing = engine.GetSystem<PlayerControls>()) return *existing;
    return *engine.AddSystem(std::make_unique<PlayerControls>(engine));
}

PlayerControls* PlayerControls::Find() {
    engine::Engine* e = engine::Engine::currentOrNull();
    return e ? e->GetSystem<PlayerControls>() : nullptr;
}

void PlayerControls::ApplySettings() {
    // Every world's HUD: the settings are the player's, not one world's.
    for (const engine::Ref<engine::Canvas>& c : engine::Canvas::enabledCanvases())
        if (c)
            if (auto* h = c->gameObject().GetComponent<HudLayout>()) h->Apply(PlayerSettings::Current());
}

// The enabled canvas list can hold canvases of other engines, so the per-engine steps filter by
// this test.
bool PlayerControls::Mine(const engine::Canvas* c) const { return c && &c->gameObject().engine() == &engine_; }

void PlayerControls::OnInput() {
    AttachLayouts();
    SeeDevice();
    Play();
}

void PlayerControls::AttachLayouts() {
    // The HUDs are gathered first and changed afterwards, so no component is added while the
    // canvas list is being walked.
    std::vector<engine::GameObject*> fresh;
    for (const engine::Ref<engine::Canvas>& c : engine::Canvas::enabledCanvases())
        if (Mine(c.get()) && c->gameObject().GetComponent<ButtonController>() &&
            !c->gameObject().GetComponent<HudLayout>())
            fresh.push_back(&c->gameObject());
    for (engine::GameObject* hud : fresh) {
        HudLayout* layout = hud->AddComponent<HudLayout>();
        layout->Apply(PlayerSettings::Current());
        // A HUD that appears during desktop play starts hidden; SeeDevice would not do it, as it
        // touches layouts only when the device changes.
        layout->SetControlsHidden(device_ == Device::Desktop);
    }
}

void PlayerControls::SeeDevice() {
    if (suspended_) return;
    using engine::Input;
    using engine::KeyCode;
    // Later checks overwrite earlier ones, so a frame with both a new touch and a key press or
    // mouse movement ends as Desktop. With no input the last device stays.
    Device seen = device_;
    for (const engine::Touch& t : Input::touches())
        if (t.phase == engine::TouchPhase::Began) seen = Device::Touch;
    for (KeyCode k : {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D, KeyCode::UpArrow, KeyCode::DownArrow,
                      KeyCode::LeftArrow, KeyCode::RightArrow})
        if (Input::GetKeyDown(k)) seen = Device::Desktop;
    if (Input::mouseDelta() != engine::Vector2(0, 0) || Input::GetMouseButtonDown(0)) seen = Device::Desktop;
    for (int a = 0; a < static_cast<int>(engine::GamepadAxis::Count); ++a)
        if (Input::gamepadAxis(static_cast<engine::GamepadAxis>(a)) != 0) seen = Device::Desktop;
    if (seen == device_) return;
    device_ = seen;
    for (const engine::Ref<engine::Canvas>& c : engine::Canvas::enabledCanvases())
        if (Mine(c.get()))
            if (auto* h = c->gameObject().GetComponent<HudLayout>()) h->SetControlsHidden(device_ == Device::Desktop);
}

void PlayerControls::Play() {
    using engine::Input;
    engine::GameObject* player = engine_.FindWithTag("Player");
    PlayerMovement* movement = player ? player->GetComponent<PlayerMovement>() : nullptr;
    const bool desktop = device_ == Device::Desktop && !suspended_;

    // Walking: the stick for fingers, the axes for keys and pads.
    if (desktop && movement && movement->joystickControl) {
        // Remembered only when this code turned the stick off, so a movement already set to the
        // axes is not switched to the stick later.
        movement->joystickControl = false;
        switched_ = movement;
    } else if (!desktop && switched_) {
        switched_->joystickControl = true;
        switched_ = nullptr;
    }

    const PlayerHealth* health = player ? player->GetComponent<PlayerHealth>() : nullptr;
    // A player without PlayerHealth counts as alive. A time scale of 0 ends play, which also frees
    // the mouse on the next line.
    const bool playing = desktop && player && !(health && health->death) && engine::Time::timeScale > 0;
    Input::SetMouseCaptureWanted(playing);

    ButtonController* buttons = nullptr;
    for (const engine::Ref<engine::Canvas>& c : engine::Canvas::enabledCanvases())
        if (Mine(c.get()) && (buttons = c->gameObject().GetComponent<ButtonController>())) break;
    if (!playing) {
        // Lets go of a fire button still held when play stops; otherwise a pause or death with the
        // mouse down would leave it pressed. Clearing firing_ makes this happen once.
        if (firing_ && buttons) buttons->FireButton(false);
        firing_ = false;
        return;
    }

    // Looking: every CameraMovement of the player turns by the same pixels (one turns the body,
    // the other pitches the camera).
    const engine::Vector2 pad{Input::gamepadAxis(engine::GamepadAxis::RightX),
                              Input::gamepadAxis(engine::GamepadAxis::RightY)};
    // The mouse delta is already a distance for this frame, while the pad gives a rate and needs
    // the frame time: half over for 0.016 s adds 8 pixels. Unscaled time keeps the turn rate the
    // same in slow motion.
    const engine::Vector2 look = Input::mouseDelta() + pad * kPadLookSpeed * engine::Time::unscaledDeltaTime;
    if (look != engine::Vector2(0, 0))
        for (CameraMovement* cam : player->GetComponentsInChildren<CameraMovement>()) cam->desktopLook += look;

    // Firing: the button is the fire button's press and release.
    const bool held = Input::GetMouseButton(0);
    // Only changes are sent. firing_ follows the mouse only when a HUD received the call, so a
    // press made without one is sent once a HUD exists.
    if (held != firing_ && buttons) {
        buttons->FireButton(held);
        firing_ = held;
    }
}

}  // namespace game
