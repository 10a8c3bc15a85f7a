#pragma once
// How a scene's navigation mesh is baked and queried, from the scene's settings:
//   {"settings": {"navigation": {"agentRadius": 0.4, "agentHeight": 1.8, "agentClimb": 0.4, ...}}}
// Every length is in metres; the baker turns them into cells of cellSize x cellHeight.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/json.h"
#include "engine/data/schema.h"

namespace engine {

struct SceneDocument;

// How the walkable area is split into regions: watershed gives the fewest, best-shaped polygons
// (paths across a level search ~40 of them); monotone bakes faster but makes long thin polygons that
// make path searches several times slower.
enum class NavMeshPartition { Watershed, Monotone };

template <>
struct EnumNames<NavMeshPartition> {
    static constexpr std::pair<std::string_view, NavMeshPartition> values[] = {
        {"watershed", NavMeshPartition::Watershed}, {"monotone", NavMeshPartition::Monotone}};
};

struct NavMeshSettings {
    float agentRadius = 0.4f;  // metres, 0..5: walls are kept this far from walkable ground
    float agentHeight = 1.8f;  // metres, > 0: ceilings lower than this are not walkable
    float agentClimb = 0.4f;   // metres, >= 0: steps up to this height are walked over
    float agentSlope = 45;     // degrees, 0..89: steeper surfaces are not walkable
    float cellSize = 0.2f;     // metres, 0.05..2: horizontal resolution of the bake
    // metres, 0.02..1: vertical resolution of the bake. The mesh lies up to one cell above the
    // ground it was baked from, and agents stand on the mesh.
    float cellHeight = 0.05f;
    float minRegionArea = 2;             // square metres, >= 0: smaller islands are dropped
    float mergeRegionArea = 20;          // square metres, >= 0: regions below this merge into neighbours
    float edgeMaxLength = 12;            // metres, >= 0 (0: unlimited): longest border edge of a polygon
    float edgeMaxError = 0.26f;          // metres, >= 0: how far simplified borders may stray
    float detailSampleDistance = 1.2f;   // metres, 0 or >= 0.9 cells: height detail spacing
    float detailSampleMaxError = 0.05f;  // metres, >= 0: height detail tolerance
    NavMeshPartition partition = NavMeshPartition::Watershed;
    // metres, 0 or 8..1000: the level is baked in square tiles this wide, side by side on several
    // threads; 0 bakes it in one piece.
    float tileSize = 40;
    // Half size of the box searched around a query point for the nearest mesh point (path ends,
    // destinations, agents placed on the mesh); metres, each > 0.
    Vector3 queryExtents{2, 3, 2};

    static void Describe(Schema<NavMeshSettings>& s);
    bool operator==(const NavMeshSettings&) const = default;

    // Reads {"agentRadius": ...} over the defaults; errors (JSON path, range) go to ctx.
    void Read(const Json& j, ReadContext& ctx);
    // The scene's "settings"/"navigation" object over the defaults; errors carry the scene file
    // and the JSON path.
    static NavMeshSettings FromScene(const SceneDocument& doc, std::vector<std::string>& errors);
};

}  // namespace engine
