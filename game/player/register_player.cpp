/*
 * Ties each of the player's component classes to a text name in the registry it is handed. It
 * keeps no state of its own, and RegisterGame calls it between the weapons and the enemies.
 */
#include "game/player/register_player.h"

#include "engine/data/component_registry.h"
#include "game/player/aim_enemy_detector.h"
#include "game/player/button_controller.h"
#include "game/player/button_gui.h"
#include "game/player/camera_kick.h"
#include "game/player/camera_movement.h"
#include "game/player/damage_indicator.h"
#include "game/player/fire_button.h"
#include "game/player/fixed_touch_field.h"
#include "game/player/haptic_feedback.h"
#include "game/player/hud_layout_editor.h"
#include "game/player/low_health_effect.h"
#include "game/player/mouse_check.h"
#include "game/player/player_health.h"
#include "game/player/player_movement.h"
#include "game/player/recoil.h"
#include "game/player/the_crosshair.h"
#include "game/player/weapon_sway.h"

namespace game {

// The template argument picks the C++ type and the string is a separate literal, so renaming a
// class leaves its registered name as it was. A new player component needs its header included
// above and a line here. The includes must supply full class definitions, not forward
// declarations, because the registry's template is instantiated with each type.
void RegisterPlayer(engine::ComponentRegistry& registry) {
    registry.Register<TheCrosshair>("TheCrosshair");
    registry.Register<Recoil>("Recoil");
    registry.Register<WeaponSway>("WeaponSway");
    registry.Register<AimEnemyDetector>("AimEnemyDetector");
    registry.Register<PlayerHealth>("PlayerHealth");
    registry.Register<PlayerMovement>("PlayerMovement");
    registry.Register<FixedTouchField>("FixedTouchField");
    registry.Register<CameraMovement>("CameraMovement");
    registry.Register<ButtonController>("ButtonController");
    registry.Register<MouseCheck>("MouseCheck");
    registry.Register<ButtonGUI>("ButtonGUI");
    registry.Register<FireButton>("FireButton");
    registry.Register<HudLayoutEditor>("HudLayoutEditor");
    registry.Register<DamageIndicator>("DamageIndicator");
    registry.Register<CameraKick>("CameraKick");
    registry.Register<LowHealthEffect>("LowHealthEffect");
    registry.Register<HapticFeedback>("HapticFeedback");
}

}  // namespace game
