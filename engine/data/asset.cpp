/*
 * Keeps one loader and one cache of loaded objects per C++ type behind a single mutex, with the
 * types erased; the header's templates cast back to T. A load looks in the cache, runs the loader
 * with the mutex released and stores what it returns. A null result is not stored, so a name that
 * failed is tried again on the next call.
 */
#include "engine/data/asset.h"

#include <map>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace {
struct Kind {
    std::string name;
    Assets::AnyLoader loader;
    std::map<std::string, std::shared_ptr<void>> cache;
};
struct Registry {
    std::mutex mutex;
    std::unordered_map<std::type_index, Kind> kinds;
};
Registry& R() {
    static Registry r;
    return r;
}
}  // namespace

void Assets::RegisterAny(std::type_index type, std::string kind, AnyLoader loader) {
    std::lock_guard lock(R().mutex);
    Kind& k = R().kinds[type];
    k.name = std::move(kind);
    k.loader = std::move(loader);
    // Objects from the earlier loader leave the cache, so later loads go through the new one; a
    // holder of a shared pointer keeps its object.
    k.cache.clear();
}

std::shared_ptr<void> Assets::LoadAny(std::type_index type, const std::string& name, std::string& error) {
    std::unique_lock lock(R().mutex);
    auto it = R().kinds.find(type);
    if (it == R().kinds.end()) {
        error = "no loader for this kind of asset";
        return nullptr;
    }
    Kind& k = it->second;
    if (auto c = k.cache.find(name); c != k.cache.end()) return c->second;
    // A copy, because the call comes after the unlock, when a new registration could replace the
    // loader in the map.
    AnyLoader loader = k.loader;
    lock.unlock();  // loaders may load other assets
    std::shared_ptr<void> p = loader(name, error);
    if (!p) {
        if (error.empty()) error = "no " + KindNameAny(type) + " named '" + name + "'";
        return nullptr;
    }
    lock.lock();
    R().kinds[type].cache[name] = p;
    return p;
}

bool Assets::HasLoaderAny(std::type_index type) {
    std::lock_guard lock(R().mutex);
    return R().kinds.count(type) != 0;
}

std::string Assets::KindNameAny(std::type_index type) {
    auto it = R().kinds.find(type);
    return it == R().kinds.end() ? "asset" : it->second.name;
}

void Assets::ClearCache() {
    std::lock_guard lock(R().mutex);
    for (auto& [t, k] : R().kinds) k.cache.clear();
}

}  // namespace engine
