#pragma once
// Short vibration pulses: the game asks, the platform back end plays them on the next frame
// through what the device has (a phone's vibrator through SDL's haptic device, a game pad's
// rumble), and nothing happens where there is none (headless, offscreen, a desktop without a pad).
// Only the strongest request of a frame is kept: pulses do not pile up.
namespace engine {

class Haptics {
public:
    static inline bool enabled = true;  // the player's setting; off asks for nothing

    // strength 0..1, seconds > 0.
    static void Pulse(float strength, float seconds);
    // The back end's side: the request of this frame, if any, and clears it.
    static bool TakeRequest(float& strength, float& seconds);
    // Pulses asked for since the start (for tests and diagnostics).
    static int requests() { return requests_; }
    static void Reset();

private:
    static inline float strength_ = 0, seconds_ = 0;
    static inline bool pending_ = false;
    static inline int requests_ = 0;
};

}  // namespace engine
