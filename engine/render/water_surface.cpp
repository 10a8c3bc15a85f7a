/*
 * Registers the water sheet's tunable fields with their allowed ranges, derives its world bounds
 * and height from its transform, and keeps it in a shared component list while it is enabled.
 * listSlot_ links the list calls: OnEnable passes it to Add, and both OnDisable and the destructor
 * remove by it.
 */
#include "engine/render/water_surface.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/component_list.h"

namespace engine {

void WaterSurface::Describe(Schema<WaterSurface>& s) {
    s.Field("mode", &WaterSurface::mode)
        .Range(0, 2)
        .Field("size", &WaterSurface::size)
        .Range(0.01, 10000)
        .Field("color", &WaterSurface::color)
        .Field("opacity", &WaterSurface::opacity)
        .Range(0, 1)
        .Field("waveScale", &WaterSurface::waveScale)
        .Range(0.1, 100)
        .Field("waveSpeed", &WaterSurface::waveSpeed)
        .Range(0, 10)
        .Field("waveStrength", &WaterSurface::waveStrength)
        .Range(0, 1)
        .Field("reflectivity", &WaterSurface::reflectivity)
        .Range(0, 1);
}

Bounds WaterSurface::worldBounds() const {
    const Matrix4 m = transform().localToWorldMatrix();
    // size.y runs along z, not up: a size of {30, 12} puts the corners at x = -15 and 15 and z =
    // -6 and 6 before the transform turns and scales them.
    const float hx = size.x * 0.5f, hz = size.y * 0.5f;
    Bounds b;
    bool first = true;
    for (float sx : {-hx, hx})
        for (float sz : {-hz, hz}) {
            const Vector3 p = Vector3(m * Vector4(sx, 0, sz, 1));
            // The box starts from a real corner, so the result does not depend on what a default
            // Bounds holds.
            if (first) {
                b = {p, p};
                first = false;
            } else {
                b.Encapsulate(p);
            }
        }
    // A little thickness so a frustum test never loses a sheet seen exactly edge on.
    b.min.y -= 0.05f;
    // Added after the transform, so the margin is 0.05 in world units whatever the object's scale.
    b.max.y += 0.05f;
    return b;
}

float WaterSurface::height() const { return transform().position().y; }

void WaterSurface::OnEnable() { ComponentList<WaterSurface>::Get().Add(this, listSlot_); }
void WaterSurface::OnDisable() { ComponentList<WaterSurface>::Get().Remove(listSlot_); }
// The list was given a raw pointer to this object, so destruction removes the entry too, through
// the same slot.
WaterSurface::~WaterSurface() { ComponentList<WaterSurface>::Get().Remove(listSlot_); }

}  // namespace engine
