#pragma once
// Named assets (clips, sounds, materials, meshes, controllers, templates) loaded by the module that
// owns their kind and shared by every field that names them.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

template <class T>
struct Asset {
    std::string name;
    std::shared_ptr<T> ptr;

    T* get() const { return ptr.get(); }
    T* operator->() const { return ptr.get(); }
    T& operator*() const { return *ptr; }
    explicit operator bool() const { return static_cast<bool>(ptr); }
};

class Assets {
public:
    using AnyLoader = std::function<std::shared_ptr<void>(const std::string& name, std::string& error)>;

    // One loader per kind, registered by the kind's module at start-up. `kind` names it in messages.
    template <class T>
    static void RegisterLoader(std::string_view kind,
                               std::function<std::shared_ptr<T>(const std::string& name, std::string& error)> fn) {
        RegisterAny(
            typeid(T), std::string(kind),
            [fn = std::move(fn)](const std::string& n, std::string& e) -> std::shared_ptr<void> { return fn(n, e); });
    }
    // Loads once and caches; null with `error` set when there is no such asset.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& name, std::string& error) {
        return std::static_pointer_cast<T>(LoadAny(typeid(T), name, error));
    }
    template <class T>
    static Asset<T> Get(const std::string& name) {
        std::string error;
        return {name, Load<T>(name, error)};
    }
    template <class T>
    static bool HasLoader() {
        return HasLoaderAny(typeid(T));
    }
    template <class T>
    static std::string KindName() {
        return KindNameAny(typeid(T));
    }
    static void ClearCache();

private:
    static void RegisterAny(std::type_index type, std::string kind, AnyLoader loader);
    static std::shared_ptr<void> LoadAny(std::type_index type, const std::string& name, std::string& error);
    static bool HasLoaderAny(std::type_index type);
    static std::string KindNameAny(std::type_index type);
};

}  // namespace engine
