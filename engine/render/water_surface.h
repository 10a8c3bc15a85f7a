#pragma once
// A flat, horizontal sheet of water at its object's height: a pond, a ditch, a harbour basin.
// The sheet is `size` metres across in the object's x and z (turned with the object's yaw, scaled
// with its scale) and drawn after the opaque world, see-through at steep angles.
//
// mode 0, simple: two scrolling ripple normal maps, the sky's colours mirrored by a fresnel term,
//   the sun's glint, the scene's fog.
// mode 1, reflective: the same surface mirroring a half-resolution picture of the world drawn from a
//   camera mirrored in the water plane (only what is above the water), rippled by the normals.
// mode 2, refractive, is drawn as reflective (no refraction pass).
//
//   {"type": "WaterSurface", "size": [30, 12], "color": "#1d3a40", "mode": 0}
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/schema.h"
#include "engine/mesh/mesh_data.h"

namespace engine {

class WaterSurface : public Component {
public:
    static constexpr int kSimple = 0, kReflective = 1, kRefractive = 2;

    int mode = kSimple;
    Vector2 size{10, 10};                // metres along the object's x and z, > 0
    Color color{0.09f, 0.2f, 0.22f, 1};  // the water's own colour, seen looking down into it
    float opacity = 0.85f;               // looking straight down, 0..1; grazing views are opaque
    float waveScale = 3;                 // metres one ripple tile covers, 0.1..100
    float waveSpeed = 0.4f;              // metres per second the ripples drift, 0..10
    float waveStrength = 0.2f;           // how far the ripples bend the surface normal, 0..1
    float reflectivity = 1;              // scales the fresnel reflection, 0..1

    static void Describe(Schema<WaterSurface>& s);

    // The sheet's four corners' bounds in the world.
    Bounds worldBounds() const;
    // World height of the surface.
    float height() const;

    void OnEnable() override;
    void OnDisable() override;
    ~WaterSurface() override;

    int listSlot_ = -1;  // render system bookkeeping
    bool visible_ = false;
};

}  // namespace engine
