#pragma once
// A view into the world. Enabled cameras on active objects draw in order of `depth` (lowest first);
// the main camera is the active one on the object tagged "MainCamera".
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/schema.h"

namespace engine {

// What a camera does to the frame before drawing: paint the scene's sky gradient, fill with its
// clear colour, only clear depth (an overlay such as the weapon in hand), or nothing.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::pair<std::string_view, CameraClearFlags> values[] = {
        {"Skybox", CameraClearFlags::Skybox},
        {"SolidColor", CameraClearFlags::SolidColor},
        {"Depth", CameraClearFlags::Depth},
        {"Nothing", CameraClearFlags::Nothing}};
};

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};  // unit length
};

class Camera : public Component {
public:
    float fieldOfView = 60;      // degrees, vertical, 1..179
    float nearClipPlane = 0.3f;  // metres, > 0
    float farClipPlane = 1000;   // metres, > nearClipPlane (quality may draw less far)
    Color clearColor{0.19f, 0.3f, 0.47f, 1};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    float depth = 0;       // drawing order; higher draws later, on top
    int cullingMask = -1;  // bit per layer 0..31 that this camera sees

    static void Describe(Schema<Camera>& s);

    // The enabled camera on the first active object tagged "MainCamera", or null.
    static Camera* main();

    // Width over height of the screen.
    static float screenAspect();
    // World to view: the camera at the origin looking along +z, x right, y up (left-handed).
    Matrix4 worldToCameraMatrix() const;
    // View to GL clip space, for the given far plane (the renderer may draw less far than asked).
    Matrix4 projectionMatrix(float aspect, float farPlane) const;
    Matrix4 projectionMatrix() const { return projectionMatrix(screenAspect(), farClipPlane); }

    // Screen pixels (origin bottom-left) and, in z, the distance in metres in front of the camera;
    // z < 0 for points behind it.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The ray from the camera through a screen pixel.
    Ray ScreenPointToRay(const Vector2& screen) const;

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

    int listSlot_ = -1;  // render system bookkeeping
};

}  // namespace engine
