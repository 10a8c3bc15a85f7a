#pragma once
// The UI system: lays out every canvas, routes pointers to widgets and builds the draw list.
//
// Layout. Each enabled Canvas (not itself inside another canvas) covers the screen; its
// scaleFactor follows from the screen size (see canvas.h) and every RectTransform below it gets
// its screenRect from its parent's. Runs at the start of every frame, whenever the draw list is
// built, and on demand through Layout().
//
// Pointers. Each touch that begins (id = fingerId) and each press of the left mouse button (id -1)
// goes to the topmost widget under it that takes pointers: an enabled Image with raycastTarget, a
// Text with raycastTarget, a Button or a Joystick, on an active object. Canvases with a higher
// sortingOrder are on top; within a canvas, later siblings and children are on top of earlier
// ones, as they are drawn. If the widget hit is a plain graphic (only RectTransform, Image, Text,
// Slider or Canvas components, such as the icon or label on a button), the press goes to the
// nearest object above it that carries anything else. Every enabled component of that object gets
// OnPointerDown. The matching release (touch ended or cancelled, mouse button up) goes to the same
// components wherever the pointer is then, with overPressedWidget telling whether it is still over
// that object. A press always gets its release, even when its widget has been hidden meanwhile, so
// a held flag set on press is never left stuck; a destroyed widget just drops its press.
//
// Drawing. The draw list holds, in painter's order (canvases by sortingOrder, then tree order,
// on each object its Image before its Text), the triangles of every visible Image and the glyph
// quads of every Text, tinted while a Button at or above them is held or not interactable. It is
// built on the first drawList() call of each frame.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/input.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/font_cache.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shape_tessellator.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

class Engine;
class GameObject;
class Component;
class Canvas;
class Image;
class Text;
class Button;
class Joystick;

class UiSystem : public EngineSystem {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    void OnInput() override;

    // Lays out all canvases now (screen rects of every widget, scale factors).
    void Layout();
    // True if a widget that takes pointers, or something drawn over the UI, is under this screen
    // position (the look area uses it to leave presses on buttons alone).
    bool IsPointerOverUi(Vector2 screenPosition);
    // The topmost object under the position whose widget takes pointers, or null (also where
    // something drawn over the UI covers it).
    GameObject* Raycast(Vector2 screenPosition);
    // What others draw over every canvas (an ad banner): presses there reach no widget.
    void SetCoveredTest(std::function<bool(Vector2)> covered) { covered_ = std::move(covered); }
    // The object holding the press of this pointer, or null.
    GameObject* PressedObject(int pointerId) const;

    // This frame's UI triangles, built on the first call in a frame.
    const UiDrawList& drawList();
    // Builds the draw list again now (after changes made later in the same frame).
    void RebuildDrawList();

    FontCache& fonts() { return fonts_; }

private:
    struct Node {
        GameObject* object = nullptr;
        RectTransform* rect = nullptr;
        Image* image = nullptr;
        Text* text = nullptr;
        Button* button = nullptr;
        Joystick* joystick = nullptr;
        Rect screenRect;
        Vector2 unit{1, 1};      // screen pixels per reference pixel inside this node
        Color tint{1, 1, 1, 1};  // from held or disabled buttons at or above this node
        int parent = -1;         // node index
        bool visible = false;    // active in the hierarchy, not being destroyed and not hidden
        bool hidden = false;     // it or a widget above it is hidden (RectTransform::hidden)
        bool behaviour = false;  // has components other than plain graphics
    };
    struct Press {
        int pointerId;
        Ref<GameObject> object;
        std::vector<Ref<Component>> receivers;
    };

    void AddTree(GameObject& obj, int parent, const Rect& parentRectIn, Vector2 unit, Color tint, bool canvasRoot);
    int HitNode(Vector2 p) const;
    int ReceiverOf(int node) const;
    void PointerDown(int id, Vector2 p);
    void PointerUp(int id, Vector2 p);
    bool BuildDrawListOnce();
    void LayoutIfChanged();

    Engine& engine_;
    std::vector<Node> nodes_;
    std::vector<Canvas*> canvases_;
    Rect screenRect_;  // the whole screen at the last layout (nested canvases off the safe area span it)
    std::vector<Press> presses_;
    std::vector<Touch> touches_;
    bool handlersRan_ = false;  // the layout may be out of date
    UiDrawList list_;
    uint64_t builtFrame_ = UINT64_MAX;
    FontCache fonts_;
    ShapeTessellator shapes_;
    std::vector<FontCache::GlyphQuad> glyphs_;
    std::function<bool(Vector2)> covered_;
};

}  // namespace engine
