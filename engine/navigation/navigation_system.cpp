// Contents:
//   crowd parameters of an agent
//   scenes: the mesh baked or loaded for a scene, made live with its crowd
//   agents: registration, placing, destinations, paths, warps
//   the crowd step: planning, following objects, the Detour crowd update, write-back, separation
//   registration of the navigation components

#include "engine/navigation/navigation_system.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/component_registry.h"
#include "engine/data/scene_manager.h"
#include "engine/data/validate.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_builder.h"
#include "engine/navigation/nav_mesh_cache.h"
#include "engine/navigation/nav_mesh_instance_impl.h"

namespace engine {
namespace {

// A corridor holds 256 polygons and Detour wants fewer than that; longer paths are followed as
// far as they fit and the crowd plans the rest on the way.
constexpr int kMaxCorridor = 255;
// Closer than this to its stopping point, an agent counts as arrived (metres).
constexpr float kArrived = 0.01f;
// A frame longer than this is walked in several steps, so that a stall does not shoot agents
// through each other (seconds).
constexpr float kMaxStep = 0.05f;
constexpr int kMaxSubsteps = 8;
constexpr int kFirstCapacity = 64;

float Dist2D(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

dtCrowdAgentParams ParamsOf(const NavMeshAgent& a, float maxSpeed, bool avoid = true) {
    dtCrowdAgentParams p{};
    p.radius = std::max(0.05f, a.radius);
    p.height = std::max(0.1f, a.height);
    p.maxAcceleration = std::max(0.01f, a.acceleration);
    p.maxSpeed = std::max(0.f, maxSpeed);
    // Neighbours and walls within this range are steered around. Detour looks at no more than 32
    // agents in range (and steers by the nearest 6 of those), so a long range in a thick crowd
    // misses the ones that matter.
    p.collisionQueryRange = std::max(1.5f, p.radius * 5);
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (avoid) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = const_cast<NavMeshAgent*>(&a);
    return p;
}

}  // namespace

struct NavigationSystem::Crowd {
    dtCrowd* crowd = nullptr;
    int capacity = 0;
    std::vector<NavMeshAgent*> bySlot;

    ~Crowd() { dtFreeCrowd(crowd); }

    bool Init(dtNavMesh* nav, int cap) {
        crowd = dtAllocCrowd();
        // The largest radius only sizes the neighbour grid and the placement search.
        if (!crowd || !crowd->init(cap, 1.0f, nav)) return false;
        capacity = cap;
        bySlot.assign(static_cast<size_t>(cap), nullptr);
        // Few samples: with a couple of hundred zombies the avoidance is most of the frame's cost,
        // and shambling needs no finesse.
        dtObstacleAvoidanceParams oa = *crowd->getObstacleAvoidanceParams(0);
        oa.velBias = 0.5f;
        oa.adaptiveDivs = 5;
        oa.adaptiveRings = 2;
        oa.adaptiveDepth = 1;
        crowd->setObstacleAvoidanceParams(0, &oa);
        return true;
    }
    dtCrowdAgent* Agent(int slot) { return crowd->getEditableAgent(slot); }
};

NavigationSystem::NavigationSystem() = default;

NavigationSystem::~NavigationSystem() {
    for (NavMeshAgent* a : agents_) {
        a->system_ = nullptr;
        a->slot_ = -1;
    }
}

NavigationSystem* NavigationSystem::Of(Engine& engine) { return engine.GetSystem<NavigationSystem>(); }

NavigationSystem* NavigationSystem::Current() {
    Engine* e = Engine::currentOrNull();
    return e ? Of(*e) : nullptr;
}

void NavigationSystem::SetCacheFolder(std::string folder) {
    cacheFolder_ = std::move(folder);
    cacheFolderSet_ = true;
}

// ---- scenes --------------------------------------------------------------------------------

void NavigationSystem::PrepareScene(const SceneDocument& doc) {
    const std::string folder = cacheFolderSet_ ? cacheFolder_ : NavMeshCache::DefaultFolder();
    std::shared_ptr<const NavMeshData> data = NavMeshBuilder::BakeScene(doc, folder);
    std::lock_guard lock(preparedMutex_);
    prepared_[doc.name] = std::move(data);
}

void NavigationSystem::OnSceneUnloading() {
    // The old scene's agents leave with their objects; the new scene's must not be placed on the
    // old mesh while they wake.
    SetMesh(nullptr);
}

void NavigationSystem::OnSceneActivated(const std::string& sceneName) {
    std::shared_ptr<const NavMeshData> data;
    {
        std::lock_guard lock(preparedMutex_);
        if (auto it = prepared_.find(sceneName); it != prepared_.end()) {
            data = std::move(it->second);
            prepared_.erase(it);
        }
    }
    SetMesh(std::move(data));
}

void NavigationSystem::SetMesh(std::shared_ptr<const NavMeshData> data) {
    for (NavMeshAgent* a : agents_) {
        a->slot_ = -1;
        a->hasPath_ = a->pending_ = a->freshPath_ = false;
        a->velocity_ = Vector3(0);
    }
    crowd_.reset();
    mesh_.reset();
    if (!data) return;
    auto mesh = std::make_unique<NavMeshInstance>(std::move(data));
    if (!mesh->valid()) {
        Log::Error("navigation", "the baked mesh could not be loaded; this scene has no navigation");
        return;
    }
    mesh_ = std::move(mesh);
    int cap = kFirstCapacity;
    while (cap < static_cast<int>(agents_.size())) cap *= 2;
    auto crowd = std::make_unique<Crowd>();
    if (!crowd->Init(mesh_->impl().mesh.get(), cap)) {
        Log::Error("navigation", "out of memory for the crowd");
        return;
    }
    crowd_ = std::move(crowd);
    for (NavMeshAgent* a : agents_) Place(a, a->transform().position() - Vector3(0, a->baseOffset, 0));
}

// ---- agents --------------------------------------------------------------------------------

void NavigationSystem::Register(NavMeshAgent* a) {
    agents_.push_back(a);
    a->slot_ = -1;
    if (crowd_) Place(a, a->transform().position() - Vector3(0, a->baseOffset, 0));
}

void NavigationSystem::Unregister(NavMeshAgent* a) {
    RemoveFromCrowd(a);
    std::erase(agents_, a);
}

bool NavigationSystem::Place(NavMeshAgent* a, const Vector3& where) {
    if (!crowd_ || !mesh_) return false;
    auto& impl = mesh_->impl();
    Vector3 onMesh;
    if (!impl.Nearest(where, impl.Filter(NavMesh::AllAreas), onMesh)) return false;
    const dtCrowdAgentParams params = ParamsOf(*a, a->speed);
    int slot = crowd_->crowd->addAgent(nav::Ptr(onMesh), &params);
    if (slot < 0) {
        // Full: a crowd twice the size, everyone re-placed where they stand and re-planned.
        std::vector<NavMeshAgent*> inside;
        for (NavMeshAgent* b : crowd_->bySlot)
            if (b) inside.push_back(b);
        std::vector<Vector3> where2;
        where2.reserve(inside.size());
        for (NavMeshAgent* b : inside) where2.push_back(nav::Vec(crowd_->Agent(b->slot_)->npos));
        auto bigger = std::make_unique<Crowd>();
        if (!bigger->Init(mesh_->impl().mesh.get(), crowd_->capacity * 2)) return false;
        crowd_ = std::move(bigger);
        for (size_t i = 0; i < inside.size(); ++i) {
            NavMeshAgent* b = inside[i];
            const dtCrowdAgentParams pb = ParamsOf(*b, b->speed);
            b->slot_ = crowd_->crowd->addAgent(nav::Ptr(where2[i]), &pb);
            if (b->slot_ >= 0) crowd_->bySlot[static_cast<size_t>(b->slot_)] = b;
            if (b->hasPath_) b->pending_ = true;
        }
        slot = crowd_->crowd->addAgent(nav::Ptr(onMesh), &params);
        if (slot < 0) return false;
    }
    a->slot_ = slot;
    crowd_->bySlot[static_cast<size_t>(slot)] = a;
    a->nextPosition_ = nav::Vec(crowd_->Agent(slot)->npos);
    a->lastWritten_ = a->transform().position();
    a->velocity_ = Vector3(0);
    a->remainingKnown_ = false;
    return true;
}

void NavigationSystem::RemoveFromCrowd(NavMeshAgent* a) {
    if (a->slot_ >= 0 && crowd_) {
        crowd_->crowd->removeAgent(a->slot_);
        crowd_->bySlot[static_cast<size_t>(a->slot_)] = nullptr;
    }
    a->slot_ = -1;
    a->velocity_ = Vector3(0);
}

bool NavigationSystem::SetDestination(NavMeshAgent* a, const Vector3& target) {
    if (!mesh_) return false;
    if (a->slot_ < 0 && !Place(a, a->transform().position() - Vector3(0, a->baseOffset, 0))) return false;
    auto& impl = mesh_->impl();
    Vector3 onMesh;
    const dtPolyRef ref = impl.Nearest(target, impl.Filter(NavMesh::AllAreas), onMesh);
    if (!ref) return false;
    a->destination_ = onMesh;
    a->destinationPoly_ = ref;
    a->pending_ = true;
    return true;
}

bool NavigationSystem::CalculatePath(const NavMeshAgent* a, const Vector3& target, NavMeshPath& path, bool corners) {
    path.ClearCorners();
    if (!mesh_ || a->slot_ < 0) return false;
    const dtCrowdAgent* ag = crowd_->Agent(a->slot_);
    return mesh_->impl().PathFrom(ag->corridor.getFirstPoly(), nav::Vec(ag->npos), target, NavMesh::AllAreas, path,
                                  corners);
}

bool NavigationSystem::Warp(NavMeshAgent* a, const Vector3& position) {
    if (!mesh_) return false;
    auto& impl = mesh_->impl();
    Vector3 onMesh;
    if (!impl.Nearest(position, impl.Filter(NavMesh::AllAreas), onMesh)) return false;
    RemoveFromCrowd(a);
    a->hasPath_ = a->pending_ = a->freshPath_ = false;
    if (!Place(a, onMesh)) return false;
    a->transform().SetPosition(a->nextPosition_ + Vector3(0, a->baseOffset, 0));
    a->lastWritten_ = a->transform().position();
    return true;
}

void NavigationSystem::ResetPath(NavMeshAgent* a) {
    if (a->slot_ >= 0 && crowd_) crowd_->crowd->resetMoveTarget(a->slot_);
    a->hasPath_ = a->pending_ = a->freshPath_ = false;
    a->remainingKnown_ = false;
}

float NavigationSystem::RemainingDistance(const NavMeshAgent* a) const {
    if (!a->hasPath_ || a->slot_ < 0 || !mesh_) return 0;
    const dtCrowdAgent* ag = crowd_->crowd->getAgent(a->slot_);
    const dtPathCorridor& c = ag->corridor;
    if (c.getPathCount() == 0) return 0;
    static thread_local std::vector<Vector3> corners;
    mesh_->impl().Corners(nav::Vec(c.getPos()), nav::Vec(c.getTarget()), c.getPath(), c.getPathCount(), corners);
    float d = 0;
    for (size_t i = 1; i < corners.size(); ++i) d += glm::distance(corners[i - 1], corners[i]);
    // A corridor cut short of a long path: the rest as the crow flies.
    if (c.getLastPoly() != ag->targetRef) d += glm::distance(nav::Vec(c.getTarget()), nav::Vec(ag->targetPos));
    return d;
}

// ---- the crowd step ------------------------------------------------------------------------

void NavigationSystem::Plan(NavMeshAgent* a) {
    a->pending_ = false;
    dtCrowdAgent* ag = crowd_->Agent(a->slot_);
    auto& impl = mesh_->impl();
    const dtQueryFilter filter = impl.Filter(NavMesh::AllAreas);
    const dtPolyRef start = ag->corridor.getFirstPoly();
    if (!start || !a->destinationPoly_) return;
    const auto c = impl.FindCorridor(start, a->destinationPoly_, nav::Vec(ag->npos), a->destination_, filter);
    const dtPolyRef* polys = impl.Polys(c);
    // An unreachable destination: walk to the reachable point nearest to it, and stay content
    // there (the crowd would otherwise keep re-planning toward the unreachable polygon).
    const dtPolyRef finalRef = c.complete ? a->destinationPoly_ : polys[c.count - 1];
    Vector3 finalPos = a->destination_;
    if (!c.complete) impl.query->closestPointOnPoly(finalRef, nav::Ptr(a->destination_), nav::Ptr(finalPos), nullptr);
    const int n = std::min(c.count, kMaxCorridor);
    Vector3 corridorEnd = finalPos;
    if (n < c.count) impl.query->closestPointOnPoly(polys[n - 1], nav::Ptr(finalPos), nav::Ptr(corridorEnd), nullptr);

    // Handing the crowd a finished plan: what requestMoveTarget's own (budgeted, many-frame)
    // search would leave behind once done.
    ag->corridor.setCorridor(nav::Ptr(corridorEnd), polys, n);
    ag->boundary.reset();
    ag->partial = !c.complete;
    ag->targetRef = finalRef;
    dtVcopy(ag->targetPos, nav::Ptr(finalPos));
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;

    a->hasPath_ = true;
    a->freshPath_ = true;
    a->status_ = c.complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    a->remainingKnown_ = false;
}

void NavigationSystem::FollowObject(NavMeshAgent* a) {
    if (!a->updatePosition) return;
    const Vector3 now = a->transform().position();
    if (glm::distance(now, a->lastWritten_) <= 1e-4f) return;
    // Moved by someone else: slide the agent after it along the surface; a move the surface cannot
    // follow (through a wall, to another floor, far away) places the agent anew.
    const Vector3 target = now - Vector3(0, a->baseOffset, 0);
    dtCrowdAgent* ag = crowd_->Agent(a->slot_);
    auto& impl = mesh_->impl();
    const dtQueryFilter filter = impl.Filter(NavMesh::AllAreas);
    ag->corridor.movePosition(nav::Ptr(target), impl.query.get(), &filter);
    const Vector3 got = nav::Vec(ag->corridor.getPos());
    if (Dist2D(got, target) <= std::max(0.3f, a->radius)) {
        dtVcopy(ag->npos, ag->corridor.getPos());
    } else {
        const bool replan = a->hasPath_ || a->pending_;
        const Vector3 keepDestination = a->destination_;
        const uint32_t keepPoly = a->destinationPoly_;
        RemoveFromCrowd(a);
        if (!Place(a, target)) {
            // Nowhere near the mesh: the agent waits off the mesh until the object comes back.
            a->hasPath_ = a->pending_ = false;
            return;
        }
        a->destination_ = keepDestination;
        a->destinationPoly_ = keepPoly;
        a->hasPath_ = false;
        a->pending_ = replan;
        if (replan) Plan(a);
    }
    a->lastWritten_ = now;
    a->remainingKnown_ = false;
}

void NavigationSystem::WriteBack(NavMeshAgent* a, float dt) {
    dtCrowdAgent* ag = crowd_->Agent(a->slot_);
    a->remainingKnown_ = false;
    if (a->isStopped) {
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
        a->velocity_ = Vector3(0);
        return;
    }
    a->velocity_ = nav::Vec(ag->vel);
    a->nextPosition_ = nav::Vec(ag->npos);
    Transform& t = a->transform();
    if (a->updatePosition) {
        t.SetPosition(a->nextPosition_ + Vector3(0, a->baseOffset, 0));
        a->lastWritten_ = t.position();
    }
    const Vector3 flat(a->velocity_.x, 0, a->velocity_.z);
    // Below a slow shuffle the heading would jitter with every nudge from a neighbour.
    if (a->updateRotation && glm::length(flat) > 0.1f) {
        const Quaternion want = math::LookRotation(glm::normalize(flat));
        t.SetRotation(math::RotateTowards(t.rotation(), want, std::max(0.f, a->angularSpeed) * dt));
    }
}

void NavigationSystem::Step(float dt) {
    if (!crowd_) return;
    bool any = false;
    for (size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent* a = agents_[i];
        if (a->slot_ < 0 && !Place(a, a->transform().position() - Vector3(0, a->baseOffset, 0))) continue;
        FollowObject(a);
        if (a->slot_ < 0) continue;
        if (a->pending_) Plan(a);
        dtCrowdAgent* ag = crowd_->Agent(a->slot_);

        // Speed limit: stopped, arrived, braking toward the stopping distance, or free.
        float maxSpeed = std::max(0.f, a->speed);
        bool avoid = true;
        if (a->isStopped) {
            maxSpeed = 0;
        } else if (a->hasPath_) {
            float left = std::numeric_limits<float>::infinity();
            if (a->freshPath_) {
                left = RemainingDistance(a);
            } else if (ag->ncorners == 0) {
                left = glm::distance(nav::Vec(ag->npos), nav::Vec(ag->corridor.getTarget()));
            } else if (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) {
                left = dtVdist(ag->npos, ag->cornerVerts);
                for (int k = 1; k < ag->ncorners; ++k)
                    left += dtVdist(&ag->cornerVerts[(k - 1) * 3], &ag->cornerVerts[k * 3]);
            }
            a->freshPath_ = false;
            const float stop = std::max(0.f, a->stoppingDistance);
            // Arrived means within the stopping distance, as callers test it (remaining distance at
            // most the stopping distance): braking aims a little inside it, so the agent crosses
            // the line instead of creeping toward it and halting a hair short.
            if (left <= stop) maxSpeed = 0;
            else if (a->autoBraking)
                maxSpeed = std::min(maxSpeed,
                                    std::sqrt(2 * std::max(0.01f, a->acceleration) * (left - stop + kArrived)));
            // The last stretch is walked straight: velocity sampling shies away from the mesh border
            // and would slide along it forever short of an end that lies on it (a partial path's
            // always does). Neighbours are still kept off by the separation pass.
            avoid = left > stop + 2 * a->radius;
        }
        const dtCrowdAgentParams params = ParamsOf(*a, maxSpeed, avoid);
        crowd_->crowd->updateAgentParameters(a->slot_, &params);
        a->nextPosition_ = nav::Vec(ag->npos);  // where a stopped agent is held
        any = true;
    }
    if (!any || !(dt > 0)) return;

    const int steps = std::clamp(static_cast<int>(std::ceil(dt / kMaxStep)), 1, kMaxSubsteps);
    const float h = dt / static_cast<float>(steps);
    auto& impl = mesh_->impl();
    const dtQueryFilter filter = impl.Filter(NavMesh::AllAreas);
    for (int s = 0; s < steps; ++s) {
        crowd_->crowd->update(h, nullptr);
        Separate();
        // Others may have shoved a stopped agent: it goes back where it was held.
        for (NavMeshAgent* a : agents_) {
            if (a->slot_ < 0 || !a->isStopped) continue;
            dtCrowdAgent* ag = crowd_->Agent(a->slot_);
            if (dtVdistSqr(ag->npos, nav::Ptr(a->nextPosition_)) > 1e-10f) {
                ag->corridor.movePosition(nav::Ptr(a->nextPosition_), impl.query.get(), &filter);
                dtVcopy(ag->npos, ag->corridor.getPos());
            }
            dtVset(ag->vel, 0, 0, 0);
        }
    }
    // Every zombie asks for its remaining distance at least once a frame: work it out here, once
    // a step while the agent's corridor is at hand, for everyone to read back.
    for (NavMeshAgent* a : agents_) {
        if (a->slot_ < 0) continue;
        WriteBack(a, dt);
        if (a->hasPath_) {
            a->remaining_ = RemainingDistance(a);
            a->remainingKnown_ = true;
        }
    }
}

void NavigationSystem::Separate() {
    // DetourCrowd pushes overlapping agents apart by the average of their overlaps, among the few
    // neighbours it noticed, which in a thick crowd (everyone pressing toward one target) leaves
    // agents inside each other; and two agents at rest on one spot have no direction to part in.
    // This pass finds every touching pair itself (a grid of cells as wide as the largest agent)
    // and pushes each pair apart in turn, stopped agents standing firm, then puts everyone moved
    // back on the mesh.
    dtCrowd& crowd = *crowd_->crowd;
    const int n = crowd_->capacity;
    float cell = 0.1f;
    cells_.clear();
    for (int i = 0; i < n; ++i) {
        const dtCrowdAgent* ag = crowd.getAgent(i);
        if (!ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        cell = std::max(cell, 2 * ag->params.radius);
        cells_.push_back({0, i});
    }
    if (cells_.size() < 2) return;
    auto key = [&](const float* p, int dx, int dz) {
        const auto cx = static_cast<int32_t>(std::floor(p[0] / cell)) + dx;
        const auto cz = static_cast<int32_t>(std::floor(p[2] / cell)) + dz;
        return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) |
                                    static_cast<uint32_t>(cz));
    };
    for (auto& c : cells_) c.first = key(crowd.getAgent(c.second)->npos, 0, 0);
    std::sort(cells_.begin(), cells_.end());

    // Pairs close enough to touch within this step (agents move a few centimetres a step).
    constexpr float kMargin = 0.1f;
    pairs_.clear();
    for (const auto& [unused, i] : cells_) {
        const dtCrowdAgent* ag = crowd.getAgent(i);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz) {
                const int64_t k = key(ag->npos, dx, dz);
                for (auto it = std::lower_bound(cells_.begin(), cells_.end(), std::pair<int64_t, int>(k, -1));
                     it != cells_.end() && it->first == k; ++it) {
                    const int j = it->second;
                    if (j <= i) continue;  // each pair once
                    const dtCrowdAgent* other = crowd.getAgent(j);
                    const float reach = ag->params.radius + other->params.radius + kMargin;
                    if (dtVdist2DSqr(ag->npos, other->npos) >= reach * reach) continue;
                    // One above the other (on a bridge and under it) do not touch.
                    if (std::fabs(ag->npos[1] - other->npos[1]) > (ag->params.height + other->params.height) * 0.5f)
                        continue;
                    pairs_.push_back({i, j});
                }
            }
    }
    if (pairs_.empty()) return;

    moved_.assign(static_cast<size_t>(n), 0);
    auto weight = [&](int slot) {
        const NavMeshAgent* a = crowd_->bySlot[static_cast<size_t>(slot)];
        return a && a->isStopped ? 0.f : 1.f;
    };
    for (int iter = 0; iter < 4; ++iter) {
        bool any = false;
        for (const auto& [i, j] : pairs_) {
            dtCrowdAgent* ag = crowd.getEditableAgent(i);
            dtCrowdAgent* other = crowd.getEditableAgent(j);
            const float wi = weight(i), wj = weight(j);
            if (wi + wj == 0) continue;
            float d[3] = {ag->npos[0] - other->npos[0], 0, ag->npos[2] - other->npos[2]};
            const float minDist = ag->params.radius + other->params.radius;
            const float dist = std::sqrt(d[0] * d[0] + d[2] * d[2]);
            if (dist >= minDist * 0.999f) continue;
            if (dist < 1e-4f) {
                // On the same spot: part along a direction of their own.
                const float angle = static_cast<float>((i * 7919 + j * 104729) % 628) / 100;
                d[0] = std::cos(angle);
                d[2] = std::sin(angle);
            } else {
                d[0] /= dist;
                d[2] /= dist;
            }
            const float overlap = minDist - dist;
            dtVmad(ag->npos, ag->npos, d, overlap * wi / (wi + wj));
            dtVmad(other->npos, other->npos, d, -overlap * wj / (wi + wj));
            moved_[static_cast<size_t>(i)] = moved_[static_cast<size_t>(j)] = 1;
            any = true;
        }
        if (!any) break;
    }
    auto& impl = mesh_->impl();
    const dtQueryFilter filter = impl.Filter(NavMesh::AllAreas);
    for (int i = 0; i < n; ++i) {
        if (!moved_[static_cast<size_t>(i)]) continue;
        dtCrowdAgent* ag = crowd.getEditableAgent(i);
        ag->corridor.movePosition(ag->npos, impl.query.get(), &filter);
        dtVcopy(ag->npos, ag->corridor.getPos());
    }
}

// ---- registration --------------------------------------------------------------------------

void RegisterNavigation(ComponentRegistry& registry) {
    registry.Register<NavMeshAgent>("NavMeshAgent");
    AddContentCheck("navigation settings", [](std::vector<std::string>& errors) {
        for (const auto& name : AssetNamesIn("scenes")) {
            if (name.find('/') != std::string::npos) continue;  // no scene name (the scene check says so)
            SceneDocument doc;
            std::string error;
            if (!SceneManager::ReadDocument(name, doc, error)) continue;  // reported by the scene check
            NavMeshSettings::FromScene(doc, errors);
        }
    });
}

}  // namespace engine
