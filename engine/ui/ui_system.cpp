/*
 * Flattens the canvas trees into nodes_, parents before children; hit tests walk that list
 * backwards and drawing walks it forwards. Nodes hold raw pointers that a widget's handler may
 * make stale, so delivering an event sets handlersRan_ and code that runs afterwards calls
 * LayoutIfChanged before reading them. OnInput lays out, delivers presses and releases, ends
 * presses whose pointer vanished, then lets joysticks track. The first drawList call of a frame
 * lays out again and fills list_ through the shape tessellator and the font cache.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine {

UiSystem::UiSystem(Engine& engine) : engine_(engine) { list_.font = &fonts_.atlas(); }

UiSystem::~UiSystem() = default;

// ---- layout --------------------------------------------------------------------------------

void UiSystem::Layout() {
    nodes_.clear();
    canvases_.clear();
    for (const Ref<Canvas>& ref : Canvas::enabledCanvases()) {
        Canvas* c = ref.get();
        if (!c || &c->gameObject().engine() != &engine_ || !c->isActiveAndEnabled()) continue;
        const Transform* parent = c->transform().parent();
        if (parent && parent->gameObject().GetComponentInParent<Canvas>()) continue;  // drawn with its parent canvas
        canvases_.push_back(c);
    }
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        // Equal sortingOrder falls back to creation order, so drawing and hit order do not depend
        // on the order of the enabled list.
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationOrder() < b->creationOrder();
    });

    const Rect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    Rect safe;
    Screen::SafeArea(safe.x, safe.y, safe.width, safe.height);
    screenRect_ = screen;
    for (Canvas* c : canvases_) {
        const Rect area = c->respectSafeArea ? safe : screen;
        const Vector2 ref = c->referenceResolution;
        float scale = 1;
        if (ref.x > 0 && ref.y > 0) {
            const float match = std::clamp(c->matchWidthOrHeight, 0.f, 1.f);
            // Blending the logarithms gives a geometric mean of the two ratios: match 0 follows
            // the width, 1 the height. An area of 2400x1080 on a 1920x1080 reference has ratios
            // 1.25 and 1, so match 0.5 gives sqrt(1.25), about 1.118.
            const float logW = std::log2(area.width / ref.x), logH = std::log2(area.height / ref.y);
            scale = std::exp2(logW + (logH - logW) * match);
        }
        c->scaleFactor = scale;
        AddTree(c->gameObject(), -1, area, Vector2(scale, scale), Color{1, 1, 1, 1}, true);
    }
    // Cleared last: the nodes just built are current until the next handler runs.
    handlersRan_ = false;
}

void UiSystem::AddTree(GameObject& obj, int parent, const Rect& parentRectIn, Vector2 unit, Color tint,
                       bool canvasRoot) {
    Node n;
    n.object = &obj;
    n.parent = parent;
    bool fullScreen = false;
    for (const auto& owned : obj.components()) {
        Component* c = owned.get();
        if (c->markedForDestroy()) continue;
        // The comparison is on the exact type, so a class derived from Image or Text counts as
        // behaviour and receives presses itself. Of several components of one type, the first not
        // being destroyed is used.
        const std::type_info& t = typeid(*c);
        if (t == typeid(RectTransform)) {
            if (!n.rect) n.rect = static_cast<RectTransform*>(c);
        } else if (t == typeid(Image)) {
            if (!n.image) n.image = static_cast<Image*>(c);
        } else if (t == typeid(Text)) {
            if (!n.text) n.text = static_cast<Text*>(c);
        } else if (t == typeid(Canvas) || t == typeid(Slider)) {
            // plain widget data
            if (t == typeid(Canvas) && !canvasRoot && c->enabled() && !static_cast<const Canvas*>(c)->respectSafeArea)
                fullScreen = true;
        } else {
            n.behaviour = true;
            if (t == typeid(Button) && !n.button) n.button = static_cast<Button*>(c);
            if (t == typeid(Joystick) && !n.joystick) n.joystick = static_cast<Joystick*>(c);
        }
    }

    Rect r = parentRectIn;
    Vector2 inner = unit;
    if (n.rect && !canvasRoot) {
        const RectTransform& rt = *n.rect;
        // A nested canvas that ignores the safe area spans the whole screen again.
        const Rect& parentRect = fullScreen ? screenRect_ : parentRectIn;
        const Vector3 lp = obj.transform().localPosition();
        const Vector3 ls = obj.transform().localScale();
        const Vector2 parentSize(parentRect.width, parentRect.height);
        const Vector2 a0 = parentRect.min() + rt.anchorMin * parentSize;
        const Vector2 a1 = parentRect.min() + rt.anchorMax * parentSize;
        const Vector2 span = a1 - a0;
        // The sign is dropped so that a mirrored widget still has a rectangle of positive size.
        const Vector2 scale(std::abs(ls.x), std::abs(ls.y));
        // Example: parent 1000 wide at x 0, both anchors and pivot at 0.5, sizeDelta 200,
        // anchoredPosition 10, unit 2. The span is 0, so the width is 400, the pivot lands at 500
        // + 20 = 520 and the left edge at 520 - 200 = 320.
        const Vector2 size = (span + rt.sizeDelta * unit) * scale;
        const Vector2 pivotAt = a0 + span * rt.pivot + (rt.anchoredPosition + Vector2(lp.x, lp.y)) * unit;
        const Vector2 lo = pivotAt - size * rt.pivot;
        r = {lo.x, lo.y, size.x, size.y};
        inner = unit * scale;
    }
    if (n.rect) {
        n.rect->screenRect = r;
        n.rect->screenScale = inner;
    }
    n.screenRect = r;
    n.unit = inner;
    if (n.button && n.button->enabled()) {
        const Color t = !n.button->interactable ? n.button->disabledTint
                        : n.button->pressed()   ? n.button->pressedTint
                                                : Color{1, 1, 1, 1};
        // The tint is multiplied and handed down by value, so nested buttons add up while siblings
        // stay untouched.
        tint = {tint.r * t.r, tint.g * t.g, tint.b * t.b, tint.a * t.a};
    }
    // A hidden widget takes its children with it.
    const bool hidden = (n.rect && n.rect->hidden) || (parent >= 0 && nodes_[static_cast<size_t>(parent)].hidden);
    n.hidden = hidden;
    n.tint = tint;
    n.visible = obj.activeInHierarchy() && !obj.markedForDestroy() && !hidden;
    const int index = static_cast<int>(nodes_.size());
    // Hidden and inactive nodes are stored too, because children look up their parent by index.
    // Only the index goes into the recursion: a reference into nodes_ would dangle when the vector
    // grows.
    nodes_.push_back(n);
    for (Transform* child : obj.transform().children()) AddTree(child->gameObject(), index, r, inner, tint, false);
}

void UiSystem::LayoutIfChanged() {
    if (handlersRan_) Layout();
}

// ---- pointers ------------------------------------------------------------------------------

int UiSystem::HitNode(Vector2 p) const {
    // Backwards is topmost first, since later nodes are drawn over earlier ones. Each node is
    // tested against its own rectangle only, so a child reaching outside its parent can still be
    // hit there.
    for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
        const Node& n = nodes_[static_cast<size_t>(i)];
        if (!n.visible || !n.screenRect.Contains(p)) continue;
        const bool target = (n.image && n.image->enabled() && n.image->raycastTarget) ||
                            (n.text && n.text->enabled() && n.text->raycastTarget) ||
                            (n.button && n.button->enabled()) || (n.joystick && n.joystick->enabled());
        if (target) return i;
    }
    return -1;
}

int UiSystem::ReceiverOf(int node) const {
    for (int i = node; i >= 0; i = nodes_[static_cast<size_t>(i)].parent)
        if (nodes_[static_cast<size_t>(i)].behaviour) return i;
    // With nothing but plain graphics up to the root, the hit widget takes the press itself.
    return node;
}

GameObject* UiSystem::Raycast(Vector2 p) {
    if (covered_ && covered_(p)) return nullptr;
    Layout();
    const int hit = HitNode(p);
    return hit < 0 ? nullptr : nodes_[static_cast<size_t>(hit)].object;
}

// Raycast returns null both for a covered point and for an empty one, so the cover is tested
// separately.
bool UiSystem::IsPointerOverUi(Vector2 p) { return (covered_ && covered_(p)) || Raycast(p) != nullptr; }

GameObject* UiSystem::PressedObject(int pointerId) const {
    for (const Press& press : presses_)
        if (press.pointerId == pointerId) return press.object.get();
    return nullptr;
}

void UiSystem::PointerDown(int id, Vector2 p) {
    // A second press of a pointer still holding one: its end went unseen, so end it first.
    if (std::any_of(presses_.begin(), presses_.end(), [id](const Press& x) { return x.pointerId == id; }))
        PointerUp(id, p);
    if (covered_ && covered_(p)) return;
    LayoutIfChanged();
    const int hit = HitNode(p);
    if (hit < 0) return;
    GameObject* obj = nodes_[static_cast<size_t>(ReceiverOf(hit))].object;
    Press press{id, Ref<GameObject>(obj), {}};
    // The receivers are fixed here, so the release reaches the components that were enabled at the
    // press, even if the object gains or loses others meanwhile.
    for (const auto& c : obj->components())
        if (!c->markedForDestroy() && c->enabled()) press.receivers.emplace_back(c.get());
    // Stored as a copy before any handler runs: a handler can already find it through
    // PressedObject, and the loop below does not depend on presses_.
    presses_.push_back(press);
    const PointerEvent e{id, p, false};
    handlersRan_ = true;
    for (const Ref<Component>& r : press.receivers) {
        Component* c = r.get();
        // Checked again for each receiver, because an earlier one may have destroyed, disabled or
        // deactivated it.
        if (c && !c->markedForDestroy() && c->enabled() && obj->activeInHierarchy()) c->OnPointerDown(e);
    }
}

void UiSystem::PointerUp(int id, Vector2 p) {
    auto it = std::find_if(presses_.begin(), presses_.end(), [id](const Press& x) { return x.pointerId == id; });
    if (it == presses_.end()) return;  // a release without a press on the UI
    // Moved out and erased before the handlers run, so a handler that changes presses_ cannot
    // invalidate it or end the same press twice.
    const Press press = std::move(*it);
    presses_.erase(it);
    GameObject* obj = press.object.get();
    if (!obj || obj->markedForDestroy()) return;
    LayoutIfChanged();
    bool over = false;
    if (obj->activeInHierarchy()) {
        const int hit = HitNode(p);
        // Compared after ReceiverOf, so a release over the button's label still counts as over the
        // button.
        over = hit >= 0 && nodes_[static_cast<size_t>(ReceiverOf(hit))].object == obj;
    }
    const PointerEvent e{id, p, over};
    handlersRan_ = true;
    // Unlike the press, the release does not ask for an enabled component, so one disabled while
    // held can still reset its state.
    for (const Ref<Component>& r : press.receivers)
        if (Component* c = r.get(); c && !c->markedForDestroy()) c->OnPointerUp(e);
}

void UiSystem::OnInput() {
    Layout();
    touches_ = Input::touches();  // a copy: handlers run while we walk it
    for (const Touch& t : touches_) {
        if (t.phase == TouchPhase::Began) PointerDown(t.fingerId, t.position);
        else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) PointerUp(t.fingerId, t.position);
    }
    if (Input::GetMouseButtonDown(0)) PointerDown(-1, Input::mousePosition());
    if (Input::GetMouseButtonUp(0)) PointerUp(-1, Input::mousePosition());

    // Presses whose pointer is gone without an end (input reset, a lost window): end them.
    for (size_t i = 0; i < presses_.size();) {
        const int id = presses_[i].pointerId;
        bool down;
        if (id < 0) {
            down = Input::GetMouseButton(0);
        } else {
            const auto& ts = Input::touches();
            down = std::any_of(ts.begin(), ts.end(), [id](const Touch& t) { return t.fingerId == id; });
        }
        if (down) {
            ++i;
            continue;
        }
        // A lost finger has no position left; (-1, -1) lies outside the screen, so widgets inside
        // it see the release as not over them. PointerUp removes the press, so restarting from 0
        // still comes to an end.
        PointerUp(id, id < 0 ? Input::mousePosition() : Vector2(-1, -1));
        i = 0;  // the list changed under us
    }

    // Joysticks are tracked after all events of the frame, on nodes that reflect what the handlers
    // changed.
    LayoutIfChanged();
    for (const Node& n : nodes_)
        if (n.visible && n.joystick && n.joystick->isActiveAndEnabled()) n.joystick->TrackPointer();
}

// ---- drawing -------------------------------------------------------------------------------

const UiDrawList& UiSystem::drawList() {
    if (builtFrame_ != Time::frameCount) RebuildDrawList();
    return list_;
}

void UiSystem::RebuildDrawList() {
    builtFrame_ = Time::frameCount;
    Layout();
    // A full atlas is emptied and the frame laid out again; if even that does not fit, it grows.
    if (!BuildDrawListOnce()) {
        fonts_.Clear();
        if (!BuildDrawListOnce() && fonts_.Grow()) BuildDrawListOnce();
    }
    list_.font = &fonts_.atlas();
}

bool UiSystem::BuildDrawListOnce() {
    list_.Clear();
    shapes_.BeginFrame();
    bool fits = true;
    for (const Node& n : nodes_) {
        if (!n.visible) continue;
        auto tinted = [&n](Color c) { return Color{c.r * n.tint.r, c.g * n.tint.g, c.b * n.tint.b, c.a * n.tint.a}; };
        if (n.image && n.image->enabled())
            shapes_.AddImage(*n.image, tinted(n.image->color), n.screenRect, std::min(n.unit.x, n.unit.y), list_);
        const Text* text = n.text;
        if (!text || !text->enabled() || text->text.empty() || text->color.a <= 0 || text->fontSize <= 0) continue;
        glyphs_.clear();
        // A text that does not fit only clears the flag; the rest of the frame is still built, so
        // there is always something to draw.
        fits &= fonts_.Layout(text->text, text->fontSize * n.unit.y, text->bold, text->alignment, n.screenRect,
                              text->wrap, glyphs_);
        const auto firstIndex = static_cast<uint32_t>(list_.indices.size());
        // The outline is the same glyphs, whole screen pixels off in eight directions, under the text.
        struct Pass {
            Vector2 offset;
            Color color;
        };
        Pass passes[9];
        int passCount = 0;
        const Color oc = tinted(text->outlineColor);
        if (text->outlineWidth > 0 && oc.a > 0) {
            // At least one pixel, so a thin outline does not vanish on a small screen. The
            // diagonals are shortened to keep the same distance: width 3 gives 2.12, rounded to 2
            // on each axis.
            const float w = std::max(1.f, std::round(text->outlineWidth * n.unit.y));
            const float d = std::max(1.f, std::round(w * 0.7071f));
            const Vector2 dirs[8] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
            for (const Vector2& o : dirs) passes[passCount++] = {o, oc};
        }
        passes[passCount++] = {{0, 0}, tinted(text->color)};
        const size_t v0 = list_.vertices.size();
        // One quad per glyph and pass: five outlined glyphs make 9 * 5 = 45 quads, that is 180
        // vertices and 270 indices.
        list_.vertices.resize(v0 + 4 * glyphs_.size() * passCount);
        list_.indices.resize(firstIndex + 6 * glyphs_.size() * passCount);
        // Taken after both resizes, which may move the storage.
        UiVertex* v = list_.vertices.data() + v0;
        uint32_t* idx = list_.indices.data() + firstIndex;
        auto base = static_cast<uint32_t>(v0);
        for (int p = 0; p < passCount; ++p) {
            const Vector2 o = passes[p].offset;
            const Color c = passes[p].color;
            for (const FontCache::GlyphQuad& q : glyphs_) {
                // Screen y points up but atlas rows run down, so the lower corners take the v of
                // uvBottomRight.
                v[0] = {{q.min.x + o.x, q.min.y + o.y}, {q.uvTopLeft.x, q.uvBottomRight.y}, c};
                v[1] = {{q.max.x + o.x, q.min.y + o.y}, {q.uvBottomRight.x, q.uvBottomRight.y}, c};
                v[2] = {{q.max.x + o.x, q.max.y + o.y}, {q.uvBottomRight.x, q.uvTopLeft.y}, c};
                v[3] = {{q.min.x + o.x, q.max.y + o.y}, {q.uvTopLeft.x, q.uvTopLeft.y}, c};
                const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
                std::copy(quad, quad + 6, idx);
                v += 4;
                idx += 6;
                base += 4;
            }
        }
        AppendCommand(list_, UiTexture::FontAtlas, firstIndex,
                      static_cast<uint32_t>(list_.indices.size()) - firstIndex);
    }
    return fits;
}

}  // namespace engine
