/*
 * Switches the engine from one scene file to another. LoadScene and LoadSceneAsync only record a
 * request, and EndOfFrame carries it out, so the caller's objects outlive the call. Both routes
 * run ReadDocument, then PrepareScene on each system, then Activate; a background load does the
 * first two on its own thread. That thread and the game thread meet in the AsyncOperation, where
 * ready_ is set last and read first.
 */
#include "engine/data/scene_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/asset_folders.h"
#include "engine/data/object_builder.h"

namespace engine {

const Json* SceneDocument::settings() const { return json ? json::Find(*json, "settings") : nullptr; }

namespace {
std::atomic<float> g_progressOverride{-1.f};
}

// done_ comes first, so a pinned value stops applying once the operation has ended. A failed load
// ends at 1 too; failed() tells the two apart.
float AsyncOperation::progress() const {
    if (done_) return 1.f;
    if (const float pinned = g_progressOverride.load(); pinned >= 0) return pinned;
    return std::min(workerProgress_.load(), 0.9f);
}

void AsyncOperation::OverrideProgressForTesting(float progress) { g_progressOverride = progress < 0 ? -1.f : progress; }

AsyncOperation::~AsyncOperation() {
    // Destroying a std::thread that is still joinable terminates the program.
    if (worker_.joinable()) worker_.join();
}

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}
SceneManager::~SceneManager() { Shutdown(); }

SceneManager& SceneManager::Of(Engine& engine) {
    // The engine's only kind of scene hook; anything else there would be replaced.
    if (auto* installed = dynamic_cast<SceneManager*>(engine.sceneHook())) return *installed;
    auto made = std::make_unique<SceneManager>(engine);
    SceneManager& sm = *made;
    engine.SetSceneHook(std::move(made));
    return sm;
}

// Workers use the engine's systems, so they are joined before the operations are let go. A second
// call, from the destructor, finds async_ empty.
void SceneManager::Shutdown() {
    for (auto& op : async_)
        if (op->worker_.joinable()) op->worker_.join();
    async_.clear();
}

void SceneManager::LoadScene(const std::string& name) { Of(Engine::current()).pending_ = name; }

const std::string& SceneManager::ActiveSceneName() { return Of(Engine::current()).active_; }

void SceneManager::AddSceneLoaded(const Object* owner, std::function<void(const std::string&)> fn) {
    auto& sm = Of(Engine::current());
    // hasOwner is stored apart from the id because a failed lookup alone could not tell a listener
    // without an owner from one whose owner has died.
    sm.listeners_.push_back({owner ? owner->id() : ObjectId{}, owner != nullptr, std::move(fn)});
}

bool SceneManager::ReadDocument(const std::string& name, SceneDocument& doc, std::string& error) {
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
        error = "'" + name + "' is not a scene name";
        return false;
    }
    doc.name = name;
    doc.file = "scenes/" + name + ".json";
    auto j = std::make_shared<Json>();
    std::string text;
    switch (AssetFolders::Read(doc.file, text, error)) {
        case AssetReader::Status::Ok: break;
        case AssetReader::Status::NotFound: error = "no scene file " + doc.file; return false;
        case AssetReader::Status::Failed: return false;
    }
    if (!json::Parse(text, *j, error)) return false;
    if (!j->is_object()) {
        error = "a scene file holds an object {\"settings\", \"objects\"}";
        return false;
    }
    // Set only after the checks have passed, so a failed read leaves doc.json as it came in.
    doc.json = std::move(j);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto& sm = Of(Engine::current());
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = name;
    // The worker reads and prepares; it only touches the operation and the systems' PrepareScene,
    // which are written to run off the game thread.
    Engine* engine = &sm.engine_;
    // The worker gets a bare pointer: if it held the last shared_ptr, the destructor would run on
    // the worker and try to join itself. async_ keeps the operation alive until the join.
    AsyncOperation* raw = op.get();
    op->worker_ = std::thread([engine, raw, name] {
        std::string error;
        raw->workerProgress_ = 0.05f;
        if (!ReadDocument(name, raw->doc_, error)) {
            // error_ and failed_ are plain members, so they are written before the atomic ready_,
            // which publishes them to EndOfFrame.
            raw->error_ = error;
            raw->failed_ = true;
            raw->ready_ = true;
            return;
        }
        raw->workerProgress_ = 0.3f;
        const auto& systems = engine->systems();
        // The systems share the stretch from 0.3 to 0.9: with three of them span is 0.2 and
        // progress goes 0.5, 0.7, 0.9. The max avoids dividing by zero when there are none.
        const float span = 0.6f / static_cast<float>(std::max<size_t>(1, systems.size()));
        float p = 0.3f;
        for (auto& s : systems) {
            s->PrepareScene(raw->doc_);
            p += span;
            raw->workerProgress_ = p;
        }
        raw->workerProgress_ = 0.9f;
        raw->ready_ = true;
    });
    sm.async_.push_back(op);
    return op;
}

bool SceneManager::LoadNow(const std::string& name) {
    SceneDocument doc;
    std::string error;
    // A failed read returns before anything is torn down, so the current scene stays.
    if (!ReadDocument(name, doc, error)) {
        Log::Error("scene", doc.file + ": " + error);
        return false;
    }
    for (auto& s : engine_.systems()) s->PrepareScene(doc);
    Activate(doc);
    return true;
}

std::vector<GameObject*> SceneManager::BuildObjects(Engine& engine, const SceneDocument& doc, ReadContext& ctx) {
    std::vector<GameObject*> roots;
    ctx.OpenScope(&roots, nullptr);
    const Json& j = *doc.json;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "settings" && it.key() != "objects" && it.key() != "name") {
            ReadContext::Segment seg(ctx, it.key());
            ctx.Error("unknown key '" + it.key() + "' of a scene");
        }
    if (auto objs = j.find("objects"); objs != j.end()) {
        ReadContext::Segment seg(ctx, "objects");
        if (!objs->is_array()) {
            ctx.Error("expected an array of objects");
        } else {
            ObjectBuilder builder(engine, ctx);
            for (size_t i = 0; i < objs->size(); ++i) {
                ReadContext::Segment s2(ctx, i);
                // A spec that yields no object is left out, so roots holds no nulls and the
                // remaining specs are still built.
                if (GameObject* o = builder.Build((*objs)[i], nullptr)) roots.push_back(o);
            }
        }
    }
    ctx.CloseScope();
    ctx.RunChecks();
    return roots;
}

void SceneManager::Activate(const SceneDocument& doc) {
    for (auto& s : engine_.systems()) s->OnSceneUnloading();
    engine_.DestroyAllExceptPersistent();

    ReadContext ctx(doc.file);
    const std::vector<GameObject*> roots = BuildObjects(engine_, doc, ctx);
    for (const auto& e : ctx.errors()) Log::Error("scene", e);

    // Set before waking, so code run by AwakeTree that asks for ActiveSceneName gets the new name.
    active_ = doc.name;
    for (GameObject* r : roots) engine_.AwakeTree(r);
    for (auto& s : engine_.systems()) s->OnSceneActivated(doc.name);

    // Listeners may add listeners.
    for (size_t i = 0; i < listeners_.size(); ++i) {
        if (listeners_[i].hasOwner && !Object::Lookup(listeners_[i].owner)) continue;
        // The copy stays valid if fn adds a listener and listeners_ reallocates while it runs.
        auto fn = listeners_[i].fn;
        fn(doc.name);
    }
    std::erase_if(listeners_, [](const Listener& l) { return l.hasOwner && !Object::Lookup(l.owner); });
}

void SceneManager::EndOfFrame() {
    // A plain LoadScene wins over a background load that is ready in the same frame.
    if (!pending_.empty()) {
        // Emptied before loading, so a LoadScene call made during the switch is kept for the next
        // EndOfFrame.
        const std::string name = std::exchange(pending_, {});
        LoadNow(name);
        return;
    }
    for (size_t i = 0; i < async_.size(); ++i) {
        auto op = async_[i];
        if (!op->ready_) continue;
        if (op->failed_) {
            if (op->worker_.joinable()) op->worker_.join();
            Log::Error("scene", "scenes/" + op->scene_ + ".json: " + op->error_);
            op->done_ = true;
            async_.erase(async_.begin() + static_cast<long>(i));
            return;
        }
        if (!op->allowSceneActivation) continue;
        if (op->worker_.joinable()) op->worker_.join();
        // Removed before Activate, which may run code that calls LoadSceneAsync and grows async_;
        // the local op keeps the operation alive. done_ is set after activation, so isDone means
        // the new scene is in place.
        async_.erase(async_.begin() + static_cast<long>(i));
        Activate(op->doc_);
        op->done_ = true;
        return;  // one switch per frame
    }
}

}  // namespace engine
