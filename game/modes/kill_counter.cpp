/*
 * Copies PauseMenu's kill total to the HUD text when it changes, and each frame sets the text's
 * scale from the time since the last rise.
 */
#include "game/modes/kill_counter.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "game/modes/pause_menu.h"

namespace game {

void KillCounter::Describe(engine::Schema<KillCounter>& s) {
    s.Field("pauseMenu", &KillCounter::pauseMenu)
        .Field("killText", &KillCounter::killText)
        .Field("popScale", &KillCounter::popScale,
               [](const float& v, engine::ReadContext& c) {
                   if (!(v >= 1)) c.Error("popScale must be 1 or more");
               })
        .Field("popTime", &KillCounter::popTime, [](const float& v, engine::ReadContext& c) {
            if (!(v > 0)) c.Error("popTime must be above 0");
        });
}

void KillCounter::Start() {
    shown_ = -1;
    sinceKill_ = 1e9f;
}

void KillCounter::Update() {
    PauseMenu* pm = pauseMenu.get();
    engine::Text* t = killText.get();
    if (!pm || !t) return;
    // Real time: the swell still plays in the slowed end of a game.
    sinceKill_ += engine::Time::unscaledDeltaTime;
    if (pm->totalKillCount != shown_) {
        // The first value shown replaces -1 without a swell; several kills in one frame cause a
        // single swell.
        if (shown_ >= 0 && pm->totalKillCount > shown_) sinceKill_ = 0;
        shown_ = pm->totalKillCount;
        t->text = std::to_string(shown_);
    }
    // With popScale 1.35 and popTime 0.3, a kill starts at 1.35; 0.15 s later left is 0.5 and the
    // scale is 1 + 0.35 * 0.25 = 1.0875. Squaring makes it shrink fast at first and settle gently.
    const float left = sinceKill_ < popTime ? 1 - sinceKill_ / popTime : 0;
    const float scale = 1 + (popScale - 1) * left * left;
    t->transform().SetLocalScale({scale, scale, 1});
}

}  // namespace game
