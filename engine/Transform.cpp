/*
 * Converts between local and world space by walking the parent chain, and edits the hierarchy.
 * Only local values are stored, so world ones are computed on each call and a parent's move
 * carries its children along. SetParent is the delicate part: it must keep child lists, world
 * pose, scene, physics and active state in step.
 */
#include <cmath>

#include "engine/Engine.h"
#include "engine/Physics.h"

namespace engine {

Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vec3 world) { localPosition = parent_ ? parent_->InverseTransformPoint(world) : world; }

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

// Solves parent * local = world for local, so the inverse goes on the left.
void Transform::SetRotation(Quaternion world) {
    localRotation = parent_ ? parent_->rotation().Inverse() * world : world;
}

Vec3 Transform::lossyScale() const { return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale) : localScale; }

// Scale, then rotation, then offset at each level; InverseTransformPoint undoes them in reverse.
Vec3 Transform::TransformPoint(Vec3 p) const {
    // Into each parent's space in turn, up to the world.
    for (const Transform* t = this; t; t = t->parent_) p = t->localPosition + t->localRotation * Vec3::Scale(t->localScale, p);
    return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec3 v = localRotation.Inverse() * (inParent - localPosition);
    // A zero scale cannot be undone; that axis gives 0 instead of infinity.
    auto inv = [](float s) { return s != 0.0f ? 1.0f / s : 0.0f; };
    return {v.x * inv(localScale.x), v.y * inv(localScale.y), v.z * inv(localScale.z)};
}

// A direction of (1, 0, 1) gives yaw 45 and pitch 0; one straight up gives pitch -90. A target at
// the own position has no direction and leaves the rotation alone.
void Transform::LookAt(Vec3 target) {
    Vec3 d = (target - position()).Normalized();
    if (d.SqrMagnitude() == 0.0f) return;
    float yaw = std::atan2(d.x, d.z) * kRad2Deg;
    // Rounding can push d.y just past 1, where asin would give NaN.
    float pitch = -std::asin(std::clamp(d.y, -1.0f, 1.0f)) * kRad2Deg;
    SetRotation(Quaternion::Euler(pitch, yaw, 0));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // Activity and world pose are read first, since both depend on the old parent.
    bool wasActive = gameObject_->activeInHierarchy();
    Vec3 wp = position();
    Quaternion wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    stamp_ = ++clock_;
    if (parent_) {
        parent_->children_.push_back(this);
        // The object joins its parent's scene, except that a persistent one stays persistent under
        // a parent that is not.
        if (parent_->gameObject_->scene_ == Engine::kPersistentScene || gameObject_->scene_ != Engine::kPersistentScene)
            gameObject_->scene_ = parent_->gameObject_->scene_;
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        // A world scale of 6 under a parent of 2 becomes a local 3. A parent scale of zero cannot
        // be divided out, so the world scale is kept as local.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    if (Engine* e = Engine::Current())
        if (auto* physics = e->GetSystem<PhysicsSystem>()) physics->BodiesChangedUnder(gameObject_);
    gameObject_->RefreshActiveInHierarchy();
    bool nowActive = gameObject_->activeInHierarchy();
    // Reported only on a real change, after the hierarchy is complete.
    if (wasActive != nowActive && Engine::Current())
        Engine::Current()->ObjectActivationChanged(gameObject_, nowActive);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

// Takes one path part at a time and looks among direct children, inactive ones too. The first
// match in sibling order wins, with no return to a later namesake if the rest of the path fails.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->gameObject_->name == part && !c->gameObject_->IsDestroying()) {
                next = c;
                break;
            }
        }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    for (size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i] == this) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    std::erase(v, this);
    // The list is one shorter after the erase, so of three children the highest index is 2.
    // SetAsLastSibling passes 3 and relies on this clamp.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? static_cast<int>(parent_->children_.size()) : 0); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

} // namespace engine
