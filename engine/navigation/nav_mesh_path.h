#pragma once
// The answer of a one-off path query: how far it got and the corners to walk through.
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class NavMeshPathStatus {
    PathComplete,  // ends at the mesh point nearest the target
    PathPartial,   // the target cannot be reached: ends at the reachable point nearest to it
    PathInvalid,   // no mesh under the start or near the target (or no mesh at all)
};

class NavMeshPath {
public:
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    // Start, the turns, end; empty when invalid.
    std::vector<Vector3> corners;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    // Metres along the corners.
    float length() const;
};

}  // namespace engine
