/*
 * Flattens a Detour mesh into arrays indexed by polygon and answers path questions on them. Build
 * must run first, on an empty graph, since it appends to the arrays and sizes the search nodes.
 * Search finds one route; GrowTree spreads out from one end polygon, and TreeCorridor then reads
 * many routes off that tree. Search and GrowTree share nodes_, heap_ and the stamp, so two of them
 * cannot run on one graph at the same time. Islands labels connected polygons and keeps the result
 * for each set of flags.
 */
#include "engine/navigation/nav_graph.h"

#include <algorithm>
#include <limits>

#include "engine/navigation/detour_support.h"

namespace engine::nav {

// Stamp 0 is kept for nodes no search has touched, which is why the counter restarts at 1. Raising
// the stamp makes the old nodes stale without clearing the array.
void NavGraph::NextStamp() {
    if (++stamp_ == 0) {  // wrapped: every node looks fresh again
        for (Node& n : nodes_) n.stamp = 0;
        stamp_ = 1;
    }
}

void NavGraph::Build(const dtNavMesh& nav) {
    mesh_ = &nav;
    tileBase.assign(static_cast<size_t>(nav.getMaxTiles()), 0);
    for (int t = 0; t < nav.getMaxTiles(); ++t) {
        // Recorded for empty tile slots too, so each slot has an entry. Tiles of 3, 0 and 5
        // polygons get the bases 0, 3 and 3.
        tileBase[static_cast<size_t>(t)] = static_cast<uint32_t>(refs.size());
        const dtMeshTile* tile = nav.getTile(t);
        if (!tile || !tile->header) continue;
        const dtPolyRef base = nav.getPolyRefBase(tile);
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            refs.push_back(base | static_cast<dtPolyRef>(i));
            // Off-mesh connections get no flags, so they keep their index but no include mask can
            // match them.
            flags.push_back(poly.getType() == DT_POLYTYPE_GROUND ? poly.flags : 0);
            // Box of the polygon with its height detail (which strays from the corners by the
            // detail error at most).
            Bounds b;
            b.min = b.max = Vec(&tile->verts[poly.verts[0] * 3]);
            for (int k = 1; k < poly.vertCount; ++k) b.Encapsulate(Vec(&tile->verts[poly.verts[k] * 3]));
            const dtPolyDetail& pd = tile->detailMeshes[i];
            for (unsigned k = 0; k < pd.vertCount; ++k) b.Encapsulate(Vec(&tile->detailVerts[(pd.vertBase + k) * 3]));
            polyBounds.push_back(b);
        }
    }
    firstEdge.assign(refs.size() + 1, 0);
    for (size_t i = 0; i < refs.size(); ++i) {
        firstEdge[i] = static_cast<uint32_t>(edges.size());
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        nav.getTileAndPolyByRefUnsafe(refs[i], &tile, &poly);
        for (unsigned int l = poly->firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
            const dtLink& link = tile->links[l];
            const int to = Index(link.ref);
            // Links to polygons outside the graph are dropped, and so are links that belong to no
            // edge of this polygon, as they have no portal to take a midpoint of.
            if (to < 0 || link.edge >= poly->vertCount) continue;
            const float* a = &tile->verts[poly->verts[link.edge] * 3];
            const float* b = &tile->verts[poly->verts[(link.edge + 1) % poly->vertCount] * 3];
            // A link across a tile border covers part of the edge (bmin..bmax in 255ths).
            float t0 = 0, t1 = 1;
            if (link.side != 0xff && (link.bmin != 0 || link.bmax != 255)) {
                t0 = static_cast<float>(link.bmin) / 255;
                t1 = static_cast<float>(link.bmax) / 255;
            }
            const Vector3 va = Vec(a), vb = Vec(b);
            // A bmin of 51 and a bmax of 153 give t0 0.2 and t1 0.6, so the midpoint lies 0.4 of
            // the way from a to b.
            edges.push_back({static_cast<uint32_t>(to), va + (vb - va) * ((t0 + t1) * 0.5f)});
        }
    }
    firstEdge[refs.size()] = static_cast<uint32_t>(edges.size());
    nodes_.assign(refs.size(), Node{});
}

int NavGraph::Index(dtPolyRef ref) const {
    unsigned int salt = 0, it = 0, ip = 0;
    mesh_->decodePolyId(ref, salt, it, ip);
    if (it >= tileBase.size()) return -1;
    const size_t i = tileBase[it] + ip;
    // Comparing the whole reference also rejects a stale salt and a polygon number past the end of
    // its tile, which would land on another tile's entry.
    return i < refs.size() && refs[i] == ref ? static_cast<int>(i) : -1;
}

bool NavGraph::Search(int start, int end, const Vector3& startPos, const Vector3& endPos, unsigned short include,
                      std::vector<dtPolyRef>& out) {
    // Detour's heuristic: a shade under the straight-line distance, so the first path found to
    // the end is as short as the portal midpoints allow.
    constexpr float kH = 0.999f;
    NextStamp();
    auto fresh = [&](int i) -> Node& {
        Node& n = nodes_[static_cast<size_t>(i)];
        if (n.stamp != stamp_) n = Node{0, 0, Vector3(0), -1, stamp_, false};
        return n;
    };
    auto cmp = [](const std::pair<float, int>& a, const std::pair<float, int>& b) { return a.first > b.first; };
    heap_.clear();
    Node& s0 = fresh(start);
    s0.pos = startPos;
    s0.f = glm::distance(startPos, endPos) * kH;
    heap_.push_back({s0.f, start});
    int best = start;
    float bestH = s0.f;
    while (!heap_.empty()) {
        std::pop_heap(heap_.begin(), heap_.end(), cmp);
        const auto [f, i] = heap_.back();
        heap_.pop_back();
        Node& n = nodes_[static_cast<size_t>(i)];
        // Entries are not updated in place: an improved node is pushed again, and the older entry
        // with its higher f is skipped here.
        if (n.closed || f > n.f) continue;  // a stale entry
        n.closed = true;
        if (i == end) {
            best = end;
            break;
        }
        for (uint32_t e = firstEdge[static_cast<size_t>(i)]; e < firstEdge[static_cast<size_t>(i) + 1]; ++e) {
            const Edge& edge = edges[e];
            const int j = static_cast<int>(edge.to);
            if (j == n.parent || !(flags[edge.to] & include)) continue;
            Node& m = fresh(j);
            // The start has no parent either, so it is told apart by its index. Its f is the
            // scaled straight line to the end, which a way back into it cannot undercut.
            const bool firstVisit = m.parent < 0 && j != start;
            // A polygon's search position is the portal it is entered by on the best route so far
            // (Detour keeps the first one, which on a big polygon can be far off the way).
            const Vector3 pos = edge.mid;
            float g = n.g + glm::distance(n.pos, pos);
            float h = 0;
            // The end pays the rest of the way to endPos in g, so its h is 0 and its f is the full
            // route length.
            if (j == end) g += glm::distance(pos, endPos);
            else h = glm::distance(pos, endPos) * kH;
            if (!firstVisit && g + h >= m.f) continue;
            m.pos = pos;
            m.g = g;
            m.f = g + h;
            m.parent = i;
            // A closed polygon is opened again when a cheaper portal into it turns up, because its
            // neighbours were costed from the old position.
            m.closed = false;
            heap_.push_back({m.f, j});
            std::push_heap(heap_.begin(), heap_.end(), cmp);
            // Remembers the polygon entered closest to endPos, the fallback when the end is cut
            // off. It begins as the start polygon, so an isolated start gives a path of one.
            if (h < bestH) {
                bestH = h;
                best = j;
            }
        }
    }
    out.clear();
    for (int i = best; i >= 0; i = nodes_[static_cast<size_t>(i)].parent) {
        out.push_back(refs[static_cast<size_t>(i)]);
        if (out.size() > refs.size()) return false;  // a loop would be a bug: fail safe
    }
    std::reverse(out.begin(), out.end());
    return true;
}

void NavGraph::GrowTree(Tree& t, int end, const Vector3& endPos) {
    // Dijkstra outward from the end with the same costs as Search (links run both ways).
    t.next.assign(refs.size(), -2);
    t.cost.assign(refs.size(), 0);
    t.pos.assign(refs.size(), endPos);
    NextStamp();
    auto cmp = [](const std::pair<float, int>& a, const std::pair<float, int>& b) { return a.first > b.first; };
    heap_.clear();
    Node& e = nodes_[static_cast<size_t>(end)];
    e = Node{0, 0, endPos, -1, stamp_, false};
    t.next[static_cast<size_t>(end)] = -1;
    heap_.push_back({0, end});
    while (!heap_.empty()) {
        std::pop_heap(heap_.begin(), heap_.end(), cmp);
        const auto [g, i] = heap_.back();
        heap_.pop_back();
        Node& n = nodes_[static_cast<size_t>(i)];
        if (n.closed || g > n.g) continue;
        n.closed = true;
        for (uint32_t k = firstEdge[static_cast<size_t>(i)]; k < firstEdge[static_cast<size_t>(i) + 1]; ++k) {
            const Edge& edge = edges[k];
            const int j = static_cast<int>(edge.to);
            if (!(flags[edge.to] & t.include)) continue;
            Node& m = nodes_[static_cast<size_t>(j)];
            const bool firstVisit = m.stamp != stamp_;
            if (firstVisit) m = Node{0, 0, edge.mid, -1, stamp_, false};
            const float cost = n.g + glm::distance(n.pos, edge.mid);
            // Unlike in Search, a closed polygon stays closed, so the end, popped first, keeps its
            // next of -1.
            if (!firstVisit && (m.closed || cost >= m.g)) continue;
            m.pos = edge.mid;
            m.g = cost;
            m.parent = i;
            t.next[static_cast<size_t>(j)] = i;
            t.cost[static_cast<size_t>(j)] = cost;
            t.pos[static_cast<size_t>(j)] = edge.mid;
            heap_.push_back({cost, j});
            std::push_heap(heap_.begin(), heap_.end(), cmp);
        }
    }
}

void NavGraph::TreeCorridor(const Tree& t, int start, const Vector3& startPos, std::vector<dtPolyRef>& out) const {
    out.clear();
    out.push_back(refs[static_cast<size_t>(start)]);
    const int end = t.next.empty() ? -1 : Index(t.end);
    if (start == end) return;
    // The tree's own way out of the start polygon is best from its search position; from here,
    // another neighbour may be nearer.
    int first = t.next[static_cast<size_t>(start)];
    float best = std::numeric_limits<float>::infinity();
    for (uint32_t k = firstEdge[static_cast<size_t>(start)]; k < firstEdge[static_cast<size_t>(start) + 1]; ++k) {
        const Edge& e = edges[k];
        const int j = static_cast<int>(e.to);
        if (t.next[e.to] == -2 || !(flags[e.to] & t.include)) continue;
        // Example: 2 m to one portal, 5 to that neighbour's own portal and 20 on from there make
        // 27; another with 1, 4 and 21 makes 26 and is taken.
        const float c = glm::distance(startPos, e.mid) +
                        (j == end ? glm::distance(e.mid, t.endPos) : glm::distance(e.mid, t.pos[e.to]) + t.cost[e.to]);
        if (c < best) {
            best = c;
            first = j;
        }
    }
    // An unreached start with no reached neighbour has first at -2 and gets only itself. The size
    // limit ends the walk if the links ever went round in a circle.
    for (int i = first; i >= 0 && out.size() <= refs.size(); i = t.next[static_cast<size_t>(i)])
        out.push_back(refs[static_cast<size_t>(i)]);
}

// Runs one flood fill per unlabelled polygon, numbering the islands from 0 as they are found.
// Labels compare only within one set of flags. The result refers into islands_, so a later call
// with new flags may move it.
const std::vector<int>& NavGraph::Islands(unsigned short include) {
    for (auto& [islandFlags, labels] : islands_)
        if (islandFlags == include) return labels;
    std::vector<int> labels(refs.size(), -1);
    std::vector<int> stack;
    int next = 0;
    for (size_t s = 0; s < refs.size(); ++s) {
        if (labels[s] >= 0 || !(flags[s] & include)) continue;
        labels[s] = next;
        stack.assign(1, static_cast<int>(s));
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            for (uint32_t k = firstEdge[static_cast<size_t>(i)]; k < firstEdge[static_cast<size_t>(i) + 1]; ++k) {
                const uint32_t j = edges[k].to;
                if (labels[j] >= 0 || !(flags[j] & include)) continue;
                labels[j] = next;
                stack.push_back(static_cast<int>(j));
            }
        }
        ++next;
    }
    islands_.emplace_back(include, std::move(labels));
    return islands_.back().second;
}

}  // namespace engine::nav
