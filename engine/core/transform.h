#pragma once
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class GameObject;
class Transform;

// Told when a transform it watches may have moved in the world (its own local values, a parent's,
// a new parent) or when its object is marked for destruction. The call comes at the change; the
// watcher reads the new pose later, when it needs it.
class TransformWatcher {
public:
    virtual void OnTransformChanged(Transform& t) = 0;

protected:
    ~TransformWatcher() = default;
};

// Position, rotation and scale of an object relative to its parent. The world pose is kept with
// a stale flag: a change of the local values or of the parent marks this transform and everything
// below it stale, and the next read of a world value computes it once from the parent's (itself
// brought up to date first), so a pose read in the middle of a frame after a change is the new one
// and a pose nobody changed is never computed again.
//
// The world position (and the rotation GetPositionAndRotation gives) is worked out level by level
// up the parents, the way the game has always computed it, and kept the same way: the game's
// numbers do not move by a rounding because a pose came from the keep.
class Transform {
public:
    GameObject& gameObject() const { return *owner_; }

    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 position() const { return Walked().position; }
    void SetPosition(const Vector3& p);
    Quaternion rotation() const { return World().rotation; }
    void SetRotation(const Quaternion& q);
    void GetPositionAndRotation(Vector3& position, Quaternion& rotation) const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    Vector3 eulerAngles() const { return math::ToEuler(rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(math::Euler(e)); }
    Vector3 localEulerAngles() const { return math::ToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(math::Euler(e)); }
    // The parents' scales times this one's, axis by axis (exact without rotated non-uniform scales).
    Vector3 lossyScale() const { return World().scale; }

    Vector3 forward() const { return rotation() * math::kForward; }
    Vector3 right() const { return rotation() * math::kRight; }
    Vector3 up() const { return rotation() * math::kUp; }

    // Translation * rotation * scale of the local values alone.
    Matrix4 localMatrix() const;
    const Matrix4& localToWorldMatrix() const { return World().matrix; }
    Matrix4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

    void Translate(const Vector3& d, bool worldSpace = false);
    // Euler degrees, about the object's own axes (or the world's).
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3(0, 1, 0));

    Transform* parent() const { return parent_; }
    Transform& root();
    // Keeps the world pose when worldPositionStays, else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform& GetChild(int index) const { return *children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    // "Arm/Hand/Gun": a descendant by names, or null.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;

    // Watchers hear of every change that may move this transform in the world (see
    // TransformWatcher). A watcher removes itself before it goes.
    void AddWatcher(TransformWatcher* w);
    void RemoveWatcher(TransformWatcher* w);
    // Tells this transform's watchers to look again although no pose changed (its object is
    // going, say).
    void NotifyWatchers();
    // Whether the world pose waits to be computed (for tests of the cache).
    bool worldPoseStale() const { return stale_; }

private:
    friend class GameObject;
    friend class Engine;
    struct WorldPose {
        Matrix4 matrix{1.f};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1, 1, 1};
    };
    const WorldPose& World() const {
        if (stale_) Recompute();
        return world_;
    }
    void Recompute() const;
    // The position and rotation walked up the parents (see above).
    struct WalkedPose {
        Vector3 position{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
    };
    const WalkedPose& Walked() const {
        if (walkStale_) Walk();
        return walked_;
    }
    void Walk() const;
    // Marks this subtree stale. Stale transforms only have stale children (a read brings the
    // whole parent chain up to date), so the walk stops at one already stale.
    void MarkStale();

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    GameObject* owner_ = nullptr;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::vector<TransformWatcher*> watchers_;
    mutable WorldPose world_;
    mutable WalkedPose walked_;
    mutable bool stale_ = true;
    // Only ever fresh where stale_ is too (Walk brings the matrices up to date first), so a stale
    // transform always has a stale walk and MarkStale may stop there.
    mutable bool walkStale_ = true;
};

}  // namespace engine
