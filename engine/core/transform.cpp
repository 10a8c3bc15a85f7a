#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {
// A point in a level's parent's frame brought into the level's own. (A level scaled to nothing on
// some axis keeps that coordinate as it is rather than dividing by zero.)
Vector3 UndoLevel(const Transform& t, const Vector3& p) {
    const Vector3 r = glm::inverse(t.localRotation()) * (p - t.localPosition());
    const Vector3& s = t.localScale();
    return {s.x != 0 ? r.x / s.x : r.x, s.y != 0 ? r.y / s.y : r.y, s.z != 0 ? r.z / s.z : r.z};
}

// parent * local for two affine matrices (last rows 0 0 0 1): the sums glm's product makes, in its
// order, without the terms that multiply by the last row's zeros and one. The same numbers but for
// the sign of a zero.
Matrix4 AffineProduct(const Matrix4& p, const Matrix4& l) {
    Matrix4 r;
    for (int j = 0; j < 3; ++j) r[j] = p[0] * l[j][0] + p[1] * l[j][1] + p[2] * l[j][2];
    r[3] = p[0] * l[3][0] + p[1] * l[3][1] + p[2] * l[3][2] + p[3];
    return r;
}
}  // namespace

void Transform::SetLocalPosition(const Vector3& p) {
    const bool same = p == localPosition_;
    localPosition_ = p;
    if (!same) MarkStale();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    const bool same = q == localRotation_;
    localRotation_ = q;
    if (!same) MarkStale();
}

void Transform::SetLocalScale(const Vector3& s) {
    const bool same = s == localScale_;
    localScale_ = s;
    if (!same) MarkStale();
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    const bool same = p == localPosition_ && q == localRotation_;
    localPosition_ = p;
    localRotation_ = q;
    if (!same) MarkStale();
}

void Transform::MarkStale() {
    if (stale_) return;
    stale_ = true;
    walkStale_ = true;
    for (TransformWatcher* w : watchers_) w->OnTransformChanged(*this);
    for (Transform* c : children_) c->MarkStale();
}

void Transform::Recompute() const {
    // The stale part of the chain, this one first; its top's parent (if any) is up to date.
    constexpr int kDepth = 32;
    const Transform* chain[kDepth];
    int n = 0;
    const Transform* t = this;
    while (t && t->stale_ && n < kDepth) {
        chain[n++] = t;
        t = t->parent_;
    }
    if (t && t->stale_) t->Recompute();  // a chain deeper than the array: its upper part first
    while (n > 0) {
        const Transform& c = *chain[--n];
        WorldPose& w = c.world_;
        const bool identity = c.localPosition_ == Vector3(0) && c.localRotation_ == Quaternion(1, 0, 0, 0) &&
                              c.localScale_ == Vector3(1);
        if (!c.parent_) {
            w.matrix = c.localMatrix();
            w.rotation = c.localRotation_;
            w.scale = c.localScale_;
        } else if (identity) {
            // A level that does not move, turn or scale its children: times the identity is the
            // same numbers, so no product.
            w = c.parent_->world_;
        } else {
            const WorldPose& p = c.parent_->world_;
            w.matrix = AffineProduct(p.matrix, c.localMatrix());
            w.rotation = p.rotation * c.localRotation_;
            w.scale = p.scale * c.localScale_;
        }
        c.stale_ = false;
    }
}

void Transform::Walk() const {
    World();
    Vector3 p = localPosition_;
    Quaternion q = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_) {
        p = t->localPosition_ + t->localRotation_ * (t->localScale_ * p);
        q = t->localRotation_ * q;
    }
    walked_.position = p;
    walked_.rotation = q;
    walkStale_ = false;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    // Each level's scale, rotation and translation applied in turn up the chain: the same affine
    // map as the matrix, the numbers the game has always had.
    Vector3 r = p;
    for (const Transform* t = this; t; t = t->parent_) r = t->localPosition_ + t->localRotation_ * (t->localScale_ * r);
    return r;
}

void Transform::SetPosition(const Vector3& p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q));
}

void Transform::GetPositionAndRotation(Vector3& p, Quaternion& q) const {
    const WalkedPose& w = Walked();
    p = w.position;
    q = w.rotation;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    if (!parent_) {
        SetLocalPositionAndRotation(p, glm::normalize(q));
        return;
    }
    // As SetPosition then SetRotation, with the parents walked once: the point undone level by
    // level from the root down while the parents' rotation is gathered on the way.
    constexpr int kDepth = 64;
    const Transform* chain[kDepth];
    int n = 0;
    for (const Transform* t = parent_; t; t = t->parent_) {
        if (n == kDepth) {
            SetPosition(p);
            SetRotation(q);
            return;
        }
        chain[n++] = t;
    }
    Vector3 r = p;
    Quaternion parentRotation(1, 0, 0, 0);
    while (n > 0) {
        const Transform& t = *chain[--n];
        parentRotation = parentRotation * t.localRotation_;
        r = UndoLevel(t, r);
    }
    SetLocalPositionAndRotation(r, glm::normalize(glm::inverse(parentRotation) * q));
}

Matrix4 Transform::localMatrix() const {
    // T * R * S written out: the rotation's columns scaled, the translation in the last column.
    // The same numbers as multiplying the three matrices, without two of the three products.
    Matrix4 local = glm::mat4_cast(localRotation_);
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = Vector4(localPosition_, 1.f);
    return local;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // Undone level by level from the root down (exact for a level scaled to nothing on some axis,
    // which a matrix inverse is not).
    constexpr int kDepth = 64;
    const Transform* chain[kDepth];
    int n = 0;
    for (const Transform* t = this; t; t = t->parent_) {
        if (n == kDepth) return Vector3(worldToLocalMatrix() * Vector4(p, 1.f));  // deeper than any scene goes
        chain[n++] = t;
    }
    Vector3 r = p;
    while (n > 0) r = UndoLevel(*chain[--n], r);
    return r;
}

void Transform::Translate(const Vector3& d, bool worldSpace) {
    SetPosition(position() + (worldSpace ? d : rotation() * d));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    const Quaternion r = math::Euler(eulerDegrees);
    if (worldSpace) SetRotation(r * rotation());
    else SetLocalRotation(glm::normalize(localRotation_ * r));
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    const Vector3 d = worldPoint - position();
    if (glm::length(d) < 1e-6f) return;
    SetRotation(math::LookRotation(d, worldUp));
}

void Transform::AddWatcher(TransformWatcher* w) {
    if (std::find(watchers_.begin(), watchers_.end(), w) == watchers_.end()) watchers_.push_back(w);
}

void Transform::RemoveWatcher(TransformWatcher* w) { std::erase(watchers_, w); }

void Transform::NotifyWatchers() {
    for (TransformWatcher* w : watchers_) w->OnTransformChanged(*this);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    owner_->engine().RemoveRoot(owner_);
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    } else {
        auto& e = owner_->engine();
        (owner_->persistent_ ? e.persistentRoots_ : e.sceneRoots_).push_back(owner_);
    }
    // A new parent moves the world pose even when the local values stay.
    MarkStale();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1);
        SetLocalScale(Vector3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                              ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                              ps.z != 0 ? worldScale.z / ps.z : worldScale.z));
    }
    if (owner_->built_) owner_->RefreshActive(parent_ ? parent_->owner_->activeInHierarchy() : true);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& c = parent_->children_;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->owner_->name == part && !c->owner_->markedForDestroy()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

}  // namespace engine
