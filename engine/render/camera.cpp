/*
 * Declares the camera's data fields with their limits and does the math between world, view, clip
 * space and screen pixels. WorldToScreenPoint and ScreenPointToRay are built to undo each other,
 * so they share the vertical field of view, the aspect and the bottom-left pixel origin. Enabling
 * and disabling keep the camera in the shared ComponentList through its slot.
 */
#include "engine/render/camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/application.h"
#include "engine/render/component_list.h"

namespace engine {
namespace {
// Planes in either order of the keys: checked once both are read.
void CheckClipPlanes(Camera& cam, ReadContext& c) {
    c.DeferCheck([&cam](ReadContext& ctx) {
        // The comparisons are negated so that a NaN plane fails too.
        if (!(cam.nearClipPlane > 0) || !std::isfinite(cam.farClipPlane) || !(cam.farClipPlane > cam.nearClipPlane))
            ctx.Error("clip planes need 0 < nearClipPlane < farClipPlane, found " + std::to_string(cam.nearClipPlane) +
                      " and " + std::to_string(cam.farClipPlane));
    });
}
}  // namespace

void Camera::Describe(Schema<Camera>& s) {
    s.Field("fieldOfView", &Camera::fieldOfView)
        .Range(1, 179)
        .Field("nearClipPlane", &Camera::nearClipPlane, CheckClipPlanes)
        .Field("farClipPlane", &Camera::farClipPlane, CheckClipPlanes)
        .Field("clearColor", &Camera::clearColor)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask);
}

Camera* Camera::main() {
    Engine* e = Engine::currentOrNull();
    if (!e) return nullptr;
    // A disabled camera does not end the search: the next tagged object is tried.
    for (GameObject* o : e->FindObjectsWithTag("MainCamera"))
        if (Camera* c = o->GetComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

float Camera::screenAspect() {
    return static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, Screen::height()));
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Rotation and position only: a scaled camera object does not squash the view.
    const Matrix4 world = glm::translate(Matrix4(1.f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(world);
}

Matrix4 Camera::projectionMatrix(float aspect, float farPlane) const {
    const float fov = math::Clamp(fieldOfView, 1.f, 179.f) * math::kDeg2Rad;
    const float n = std::max(1e-3f, nearClipPlane);
    // A far plane nearer than the near one would break the depth range, so near 0.3 with far 0.1
    // uses 0.3003.
    const float f = std::max(n * 1.001f, farPlane);
    return glm::perspectiveLH_NO(fov, std::max(1e-3f, aspect), n, f);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector4 view = worldToCameraMatrix() * Vector4(world, 1);
    const Vector4 clip = projectionMatrix() * view;
    // A point level with the camera has w near 0, which would divide by zero. A clearly negative w
    // is kept, so points behind come out mirrored and callers must test z.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    // From -1..1 to pixels: 0.5 on a screen 800 wide gives 0.75 * 800 = 600.
    const float x = (clip.x / w * 0.5f + 0.5f) * static_cast<float>(Screen::width());
    const float y = (clip.y / w * 0.5f + 0.5f) * static_cast<float>(Screen::height());
    return {x, y, view.z};
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    const float nx = screen.x / static_cast<float>(Screen::width()) * 2 - 1;
    const float ny = screen.y / static_cast<float>(Screen::height()) * 2 - 1;
    const float tanHalf = std::tan(math::Clamp(fieldOfView, 1.f, 179.f) * math::kDeg2Rad * 0.5f);
    // At depth 1 the view reaches tanHalf up and down, so with 60 degrees the top edge has y =
    // 0.577.
    const Vector3 dirView(nx * tanHalf * screenAspect(), ny * tanHalf, 1);
    const Transform& t = transform();
    return {t.position(), glm::normalize(t.rotation() * dirView)};
}

void Camera::OnEnable() { ComponentList<Camera>::Get().Add(this, listSlot_); }
void Camera::OnDisable() { ComponentList<Camera>::Get().Remove(listSlot_); }
// Without this a dead pointer could stay in the list; after OnDisable the slot is -1 and the call
// does nothing.
Camera::~Camera() { ComponentList<Camera>::Get().Remove(listSlot_); }

}  // namespace engine
