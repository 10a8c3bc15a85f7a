#pragma once
// A top-down picture of a navigation mesh for screenshots and bug reports (`shamble --scene NAME
// --navmesh-png FILE`). Seen from above with +x to the right and +z up: the level's static
// geometry in greys (lighter is higher), every walkable polygon in its own colour over it, polygon
// edges dark, the mesh's outer borders white.
#include <string>

namespace engine {

class NavMeshInstance;

class NavMeshImage {
public:
    // False with `error` when there is nothing to draw or the file cannot be written.
    static bool Write(const NavMeshInstance& mesh, const std::string& file, std::string& error,
                      float pixelsPerMetre = 8);
    // The current engine's active mesh; problems are logged.
    static bool WriteActive(const std::string& file);
};

}  // namespace engine
