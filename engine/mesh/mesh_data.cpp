/*
 * Grows a mesh whose positions, normals and uvs run in parallel, with indices counted from the
 * vertices already there. AddQuad goes through AddTriangle, and neither updates bounds, so callers
 * finish with RecomputeBounds; Append does that itself.
 */
#include "engine/mesh/mesh_data.h"

namespace engine {

void MeshData::AddTriangle(Vector3 a, Vector3 b, Vector3 c, const Vector3& outward, Vector2 ua, Vector2 ub,
                           Vector2 uc) {
    Vector3 n = glm::cross(b - a, c - a);
    // Swapping two corners reverses the winding; their UVs move along so each corner keeps its
    // own.
    if (glm::dot(n, outward) < 0) {
        std::swap(b, c);
        std::swap(ub, uc);
        n = -n;
    }
    const float len = glm::length(n);
    // len is twice the area. Leaving here avoids dividing by zero, and a quad with one collapsed
    // edge keeps its other triangle.
    if (len < 1e-12f) return;  // degenerate: nothing to draw or collide with
    n /= len;
    const auto base = static_cast<uint32_t>(positions.size());
    positions.insert(positions.end(), {a, b, c});
    normals.insert(normals.end(), {n, n, n});
    uvs.insert(uvs.end(), {ua, ub, uc});
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void MeshData::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, const Vector3& outward) {
    // UVs from the quad's own edges so procedural textures keep their scale.
    const float w = glm::length(b - a), h = glm::length(d - a);
    AddTriangle(a, b, c, outward, {0, 0}, {w, 0}, {w, h});
    AddTriangle(a, c, d, outward, {0, 0}, {w, h}, {0, h});
}

void MeshData::RecomputeBounds() {
    if (positions.empty()) {
        bounds = {};
        return;
    }
    // Starts at a real vertex: starting from the zero box would pull the origin in.
    bounds.min = bounds.max = positions[0];
    for (const auto& p : positions) bounds.Encapsulate(p);
}

// The other mesh must not be this one, or the loop would chase its own growing size.
void MeshData::Append(const MeshData& other, const Matrix4& m) {
    const auto base = static_cast<uint32_t>(positions.size());
    // The inverse transpose keeps normals perpendicular under uneven scaling; m must be
    // invertible.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    for (size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(Vector3(m * Vector4(other.positions[i], 1)));
        normals.push_back(glm::normalize(nm * other.normals[i]));
        uvs.push_back(other.uvs[i]);
    }
    // A mirroring matrix turns triangles inside out: swap to keep them facing out.
    const bool flip = glm::determinant(glm::mat3(m)) < 0;
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[flip ? i + 2 : i + 1]);
        indices.push_back(base + other.indices[flip ? i + 1 : i + 2]);
    }
    RecomputeBounds();
}

}  // namespace engine
