#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {
// A point in a level's parent's frame brought into the level's own. (A level scaled to nothing on
// some axis keeps that coordinate as it is rather than dividing by zero.)
Vector3 UndoLevel(const Transform& t, const Vector3& p) {
    const Vector3 r = glm::inverse(t.localRotation) * (p - t.localPosition);
    const Vector3& s = t.localScale;
    return {s.x != 0 ? r.x / s.x : r.x, s.y != 0 ? r.y / s.y : r.y, s.z != 0 ? r.z / s.z : r.z};
}
}  // namespace

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const Vector3& p) {
    localPosition = parent_ ? parent_->InverseTransformPoint(p) : p;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const Quaternion& q) {
    localRotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
}

void Transform::GetPositionAndRotation(Vector3& p, Quaternion& q) const {
    p = localPosition;
    q = localRotation;
    for (const Transform* t = parent_; t; t = t->parent_) {
        p = t->localPosition + t->localRotation * (t->localScale * p);
        q = t->localRotation * q;
    }
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    if (!parent_) {
        localPosition = p;
        localRotation = glm::normalize(q);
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
        parentRotation = parentRotation * t.localRotation;
        r = UndoLevel(t, r);
    }
    localPosition = r;
    localRotation = glm::normalize(glm::inverse(parentRotation) * q);
}

Vector3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale : localScale;
}

Matrix4 Transform::localMatrix() const {
    // T * R * S written out: the rotation's columns scaled, the translation in the last column.
    // The same numbers as multiplying the three matrices, without two of the three products at
    // every level of the chain (a zombie's bones and body pieces ask for this many times a frame).
    Matrix4 local = glm::mat4_cast(localRotation);
    local[0] *= localScale.x;
    local[1] *= localScale.y;
    local[2] *= localScale.z;
    local[3] = Vector4(localPosition, 1.f);
    return local;
}

Matrix4 Transform::localToWorldMatrix() const {
    return parent_ ? parent_->localToWorldMatrix() * localMatrix() : localMatrix();
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    // Each level's scale, rotation and translation applied in turn up the chain: the same affine
    // map as the matrix product, without building and multiplying a matrix per level.
    Vector3 r = p;
    for (const Transform* t = this; t; t = t->parent_) r = t->localPosition + t->localRotation * (t->localScale * r);
    return r;
}


Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // Undone level by level from the root down.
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
    if (worldSpace)
        SetRotation(r * rotation());
    else
        localRotation = glm::normalize(localRotation * r);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    const Vector3 d = worldPoint - position();
    if (glm::length(d) < 1e-6f) return;
    SetRotation(math::LookRotation(d, worldUp));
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
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1);
        localScale = Vector3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                             ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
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
