#pragma once
// The navigation system: bakes each scene's mesh while the scene loads, makes it the active mesh
// when the scene activates, and moves the agents once a frame.
//
// Baking runs in PrepareScene (on the async loader's worker thread, or on the game thread for
// LoadScene) and touches nothing the game thread uses: the result waits, under a lock, until
// OnSceneActivated swaps it in on the game thread. Baked meshes are cached on disk (see
// NavMeshCache), so a scene that has not changed loads in a millisecond instead of a bake.
//
// The crowd step is OnAnimate (frame step 6): after Update and the routines, so destinations and
// speeds set there take effect in the same frame, and before LateUpdate, which sees the new
// positions. Installed before the animation system, root motion applied in the same step is
// picked up by the agents in the next frame.
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/navigation/nav_mesh_data.h"
#include "engine/navigation/nav_mesh_instance.h"

namespace engine {

class ComponentRegistry;
class Engine;
class NavMeshAgent;

class NavigationSystem : public EngineSystem {
public:
    NavigationSystem();
    ~NavigationSystem() override;

    // The navigation system of an engine, or null when it has none.
    static NavigationSystem* Of(Engine& engine);
    static NavigationSystem* Current();

    // The active mesh; null in scenes without one.
    NavMeshInstance* mesh() { return mesh_.get(); }
    // Makes a baked mesh active now (tests, tools, scenes built in code); null removes it. Agents
    // move onto the new mesh where they stand and lose their paths.
    void SetMesh(std::shared_ptr<const NavMeshData> data);

    // Where baked meshes are cached; "" turns the cache off. Set it before loading scenes; by
    // default NavMeshCache::DefaultFolder().
    void SetCacheFolder(std::string folder);

    // One crowd step of dt seconds (what OnAnimate does; benchmarks call it directly).
    void Step(float dt);
    int agentCount() const { return static_cast<int>(agents_.size()); }

    void PrepareScene(const SceneDocument& doc) override;
    void OnSceneUnloading() override;
    void OnSceneActivated(const std::string& sceneName) override;
    void OnAnimate(float dt) override { Step(dt); }

private:
    friend class NavMeshAgent;
    struct Crowd;

    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);
    bool Place(NavMeshAgent* agent, const Vector3& where);
    void RemoveFromCrowd(NavMeshAgent* agent);
    bool SetDestination(NavMeshAgent* agent, const Vector3& target);
    bool CalculatePath(const NavMeshAgent* agent, const Vector3& target, NavMeshPath& path, bool corners = true);
    bool Warp(NavMeshAgent* agent, const Vector3& position);
    void ResetPath(NavMeshAgent* agent);
    float RemainingDistance(const NavMeshAgent* agent) const;
    void Plan(NavMeshAgent* agent);
    void FollowObject(NavMeshAgent* agent);
    void WriteBack(NavMeshAgent* agent, float dt);
    void Separate();

    std::unique_ptr<NavMeshInstance> mesh_;
    std::unique_ptr<Crowd> crowd_;
    std::vector<NavMeshAgent*> agents_;
    // Scratch of Separate: agents by grid cell, pairs near enough to touch, and who was pushed.
    std::vector<std::pair<int64_t, int>> cells_;
    std::vector<std::pair<int, int>> pairs_;
    std::vector<unsigned char> moved_;

    std::string cacheFolder_;
    bool cacheFolderSet_ = false;
    std::mutex preparedMutex_;  // the worker writes, the game thread takes
    std::unordered_map<std::string, std::shared_ptr<const NavMeshData>> prepared_;
};

// NavMeshAgent and the navigation content check of `shamble --validate` (scene settings).
void RegisterNavigation(ComponentRegistry& registry);

}  // namespace engine
