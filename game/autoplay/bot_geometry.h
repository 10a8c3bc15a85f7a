#pragma once
// Directions and throws the bot's parts (play, missions, the tutorial) share: headings on the
// ground, turns about the vertical, the first step of a walkable path and the view's tilt for a
// grenade's distance. Not a game component; header-only for the bot's own files.
#include <cmath>
#include <iterator>
#include <utility>

#include "engine/core/math.h"
#include "engine/navigation/nav_mesh.h"

namespace game::bot {

inline constexpr float kPi = 3.14159265358979f;

// `v` on the ground plane, of length 1 (zero for a vertical or zero vector).
inline engine::Vector3 Flat(engine::Vector3 v) {
    v.y = 0;
    const float l = glm::length(v);
    return l > 1e-5f ? v / l : engine::Vector3(0, 0, 0);
}

// `v` turned about the vertical; positive turns right (the space is left-handed).
inline engine::Vector3 RotateY(const engine::Vector3& v, float degrees) {
    const float r = degrees * kPi / 180.f, c = std::cos(r), s = std::sin(r);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

// The view's tilt (degrees, negative down) at which a thrown grenade comes to rest `distance` metres
// ahead on flat ground, from throws measured with the shipped grenade. Farther than a level throw
// goes, the bot throws level: the strong drag leaves little to gain by looking up.
inline float ThrowPitch(float distance) {
    static constexpr std::pair<float, float> kByDistance[] = {
        {5.5f, -55.5f}, {8.7f, -42.f}, {11.3f, -30.f}, {12.9f, -21.f}, {14.35f, -10.5f}, {14.9f, -5.3f}, {15.3f, 0.f}};
    if (distance <= kByDistance[0].first) return kByDistance[0].second;
    for (size_t i = 1; i < std::size(kByDistance); ++i)
        if (distance <= kByDistance[i].first) {
            const auto [d0, p0] = kByDistance[i - 1];
            const auto [d1, p1] = kByDistance[i];
            return p0 + (p1 - p0) * (distance - d0) / (d1 - d0);
        }
    return 0;
}

// The first step along the walkable ground from `from` to `goal` (onPath set), or straight at it
// where there is no mesh (the wall checks steer round what is there).
inline engine::Vector3 PathHeading(const engine::Vector3& from, const engine::Vector3& goal, bool& onPath) {
    engine::NavMeshPath path;
    onPath = false;
    // Every corner is walked to, even a near one: cutting one that turns round a building's edge
    // runs the body into the edge.
    if (engine::NavMesh::CalculatePath(from, goal, engine::NavMesh::AllAreas, path))
        for (const engine::Vector3& c : path.corners)
            if (glm::length(engine::Vector3(c.x - from.x, 0, c.z - from.z)) > 0.3f) {
                onPath = true;
                return Flat(c - from);
            }
    return Flat(goal - from);
}

}  // namespace game::bot
