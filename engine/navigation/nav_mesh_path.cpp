/*
 * Measures a path by adding up the straight distances between neighbouring corners.
 */
#include "engine/navigation/nav_mesh_path.h"

namespace engine {

float NavMeshPath::length() const {
    float sum = 0;
    // Starting at 1 makes an empty path or a single corner measure 0.
    for (size_t i = 1; i < corners.size(); ++i) sum += glm::distance(corners[i - 1], corners[i]);
    return sum;
}

}  // namespace engine
