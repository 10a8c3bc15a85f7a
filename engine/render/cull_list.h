#pragma once
// What culling needs of every enabled MeshRenderer, side by side in one array kept between frames:
// its world box, whether it is drawn at all, its mesh, and whether a camera saw it. An entry is
// brought up to date only when its renderer says something changed (its transform moved, its mesh
// was replaced, its object was marked for destruction), so a renderer that never moves, such as
// the level's static geometry, is never looked at again; a frame walks the boxes alone.
//
// Entries leave by swap-and-pop: a renderer's slot (MeshRenderer::listSlot_) is its handle and is
// rewritten when its entry moves.
#include <vector>

#include "engine/mesh/mesh_data.h"

namespace engine {

class Engine;
class MeshRenderer;

class CullList {
public:
    struct Entry {
        Bounds bounds;  // world box of the mesh as placed
        MeshRenderer* renderer = nullptr;
        const Engine* engine = nullptr;  // whose world it belongs to
        int meshId = -1;                 // in the mesh library
        bool shown = false;              // active, enabled, not going, and a mesh with triangles
        bool visible = false;            // seen by a camera this frame
        bool reported = false;           // what the renderer's isVisible says now
        bool dirty = false;              // waits in the changed list
    };

    static CullList& Get();

    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<Entry>& entries() { return entries_; }

    // Adds an entry (waiting to be brought up to date) and sets slot; nothing when already in.
    void Add(MeshRenderer* r, int& slot);
    void Remove(int& slot);
    // The renderer in `slot` changed: its entry is brought up to date before the next culling.
    void MarkDirty(int slot);
    // Brings the changed entries of `engine`'s world up to date (others wait for their own).
    void Refresh(const Engine& engine);
    // How many entries the last Refresh brought up to date (for tests and benchmarks).
    size_t lastRefreshed() const { return lastRefreshed_; }

private:
    void Update(Entry& e);

    std::vector<Entry> entries_;
    std::vector<MeshRenderer*> changed_;  // renderers whose entry is dirty
    size_t lastRefreshed_ = 0;
};

}  // namespace engine
