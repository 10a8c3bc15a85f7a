#pragma once
#include <limits>

#include "engine/core/math.h"

namespace engine {

// The answer of NavMesh::SamplePosition.
struct NavMeshHit {
    bool hit = false;
    Vector3 position{0, 0, 0};                                // the nearest point on the mesh
    float distance = std::numeric_limits<float>::infinity();  // metres from the query point
    int mask = 0;                                             // area bit of the polygon found (1 << area)
};

}  // namespace engine
