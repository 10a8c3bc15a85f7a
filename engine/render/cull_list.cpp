/*
 * Keeps one culling entry per added MeshRenderer and recomputes only those marked dirty. Add and
 * MarkDirty queue a renderer in changed_, and Refresh empties the queue for one engine, calling
 * Update for each entry. The dirty flag mirrors membership of that queue, so a renderer is queued
 * at most once.
 */
#include "engine/render/cull_list.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

CullList& CullList::Get() {
    static CullList list;
    return list;
}

void CullList::Add(MeshRenderer* r, int& slot) {
    if (slot >= 0) return;
    slot = static_cast<int>(entries_.size());
    Entry e;
    e.renderer = r;
    e.engine = &r->gameObject().engine();
    e.dirty = true;
    entries_.push_back(e);
    changed_.push_back(r);
}

void CullList::Remove(int& slot) {
    if (slot < 0) return;
    const size_t i = static_cast<size_t>(slot);
    // A dirty entry must leave the queue as well, or Refresh would later follow a renderer that
    // has no slot.
    if (entries_[i].dirty) {
        auto it = std::find(changed_.begin(), changed_.end(), entries_[i].renderer);
        *it = changed_.back();
        changed_.pop_back();
    }
    entries_[i] = entries_.back();
    entries_[i].renderer->listSlot_ = static_cast<int>(i);
    entries_.pop_back();
    // Comes last: when the removed entry is the last one, the line that rewrites the moved
    // renderer's slot has just set this same slot.
    slot = -1;
}

void CullList::MarkDirty(int slot) {
    if (slot < 0) return;
    Entry& e = entries_[static_cast<size_t>(slot)];
    if (e.dirty) return;
    e.dirty = true;
    changed_.push_back(e.renderer);
}

void CullList::Refresh(const Engine& engine) {
    size_t kept = 0;
    lastRefreshed_ = 0;
    for (MeshRenderer* r : changed_) {
        Entry& e = entries_[static_cast<size_t>(r->listSlot_)];
        if (e.engine != &engine) {
            // Entries of other engines are packed to the front; kept never passes the read
            // position, so nothing unread is overwritten.
            changed_[kept++] = r;
            continue;
        }
        e.dirty = false;
        Update(e);
        ++lastRefreshed_;
    }
    changed_.resize(kept);
}

void CullList::Update(Entry& e) {
    MeshRenderer& r = *e.renderer;
    e.meshId = r.meshId();
    const MeshData& mesh = MeshLibrary::Get().mesh(e.meshId);
    e.shown = r.isActiveAndEnabled() && !mesh.indices.empty();
    // A hidden entry keeps its old box, so bounds count only while shown is true.
    if (!e.shown) return;
    const Matrix4& m = r.transform().localToWorldMatrix();
    const Bounds& b = mesh.bounds;
    const Vector3 c = Vector3(m * Vector4(b.center(), 1));
    // Half sizes: a box with halves of 1 turned 45 degrees about y reaches 0.707 + 0.707 = 1.414
    // along x and z.
    const Vector3 h = b.size() * 0.5f;
    // Extent of the moved box along each world axis.
    const Vector3 ext = glm::abs(Vector3(m[0])) * h.x + glm::abs(Vector3(m[1])) * h.y + glm::abs(Vector3(m[2])) * h.z;
    e.bounds = {c - ext, c + ext};
}

}  // namespace engine
