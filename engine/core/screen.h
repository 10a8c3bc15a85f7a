#pragma once
// The screen as the game sees it: the size the back end reports, the size the game asks for, the
// safe area and the display's density. Plain state between the game and whichever back end runs
// (the null one takes a requested size as given), so it sits with the back-end interface.

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static bool fullScreen();
    // Requests a size; the back end applies it (the null back end takes it as given).
    static void SetResolution(int width, int height, bool fullScreen);
    // Back end: the size the window actually has.
    static void SetActualSize(int width, int height);
    // Back end: the size requested by the game since the last call, if any.
    static bool TakeResolutionRequest(int& width, int& height, bool& fullScreen);

    // The safe area: the part of the screen clear of notches, rounded corners and system bars, as
    // insets in screen pixels from each edge. Zero on a desktop window unless set for testing
    // (--safe-area L,T,R,B); a phone's back end sets it from the display. Insets are kept >= 0 and
    // the area never shrinks below one pixel.
    struct Insets {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool operator==(const Insets&) const = default;
    };
    static Insets safeAreaInsets();
    // Insets measured on the frame as it is now (its size is remembered with them).
    static void SetSafeAreaInsets(Insets insets);
    // Back end: the game renders at this size from now on, stretched onto the same display (a
    // phone's explicit resolution). The notch covers the same share of the glass, so the insets
    // follow in proportion to the size they were measured at, rounded out.
    static void StretchTo(int width, int height);
    // The safe rectangle in screen pixels, origin bottom-left, y up (as widget rectangles).
    static void SafeArea(float& x, float& y, float& width, float& height);

    // Pixels per inch of the display, 0 when unknown (desktop windows: the back end leaves it unknown
    // so the desktop's feel stays as tuned). densityScale() turns a drag in screen pixels into
    // pixels of a kReferenceDpi screen, so the same swipe in millimetres means the same on every
    // phone; 1 when the density is unknown.
    static constexpr float kReferenceDpi = 160;
    static float dpi();
    static void SetDpi(float dpi);  // <= 0 or not finite: unknown
    static float densityScale();
};

}  // namespace engine
