#pragma once
// PlayerControls: the game's service between the player's devices and the touch controls.
//
// - Every HUD that appears (a canvas with a ButtonController) gets a HudLayout, laid out by the
//   player's settings at once.
// - It knows which kind of input came last: a finger, or keys, mouse and pad (desktop play). The
//   walking keys, the mouse and the pad's sticks and trigger count as desktop; the action keys
//   (E, Q, F, G, R, Escape) act either way and change nothing.
// - In desktop play the touch controls are hidden, PlayerMovement reads the "Horizontal" and
//   "Vertical" axes instead of the stick, the mouse is captured while the game runs and turns the
//   view (as does the pad's right stick), and its left button (the pad's right trigger) is the fire
//   button. A touch brings the on-screen controls back, as they were.
#include "engine/core/engine_system.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Canvas;
class Engine;
}  // namespace engine

namespace game {

class PlayerMovement;

class PlayerControls : public engine::EngineSystem {
public:
    enum class Device { Touch, Desktop };

    // Screen pixels of look per second from a pad's right stick fully over.
    static constexpr float kPadLookSpeed = 1000;

    explicit PlayerControls(engine::Engine& engine) : engine_(engine) {}
    static PlayerControls& Install(engine::Engine& engine);
    static PlayerControls* Find();

    void OnInput() override;

    Device lastDevice() const { return device_; }
    // Lays every HUD out again by the current settings (after the settings panel changed them).
    static void ApplySettings();
    // While set (the HUD layout editor is open), the mouse stays free and nothing is played.
    void SetSuspended(bool suspended) { suspended_ = suspended; }

private:
    bool Mine(const engine::Canvas* c) const;
    void AttachLayouts();
    void SeeDevice();
    void Play();

    engine::Engine& engine_;
    Device device_ = Device::Touch;
    bool suspended_ = false;
    bool firing_ = false;                   // the mouse button holds the fire button
    engine::Ref<PlayerMovement> switched_;  // the movement we turned to the axes (to turn back)
};

}  // namespace game
