#pragma once
// AdCloser: the bot's way through a full-screen ad, as a player's: it waits for the close control
// and taps it (down in one frame, up in the next). While an ad covers the screen the bot leaves
// the game's input alone: the game is held and would not see it.
namespace engine {
class Engine;
}

namespace game {

class AdCloser {
public:
    // Call before every frame; true while an ad covers the screen (the caller does nothing else).
    bool Step(engine::Engine& engine);
    int adsClosed() const { return closed_; }

    static constexpr int kFinger = 7;  // none of the bot's own fingers

private:
    bool down_ = false;
    int closed_ = 0;
};

}  // namespace game
