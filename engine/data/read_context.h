#pragma once
// State of one content read: where we are (file and JSON path, for messages), the errors found, and
// the object references waiting for the tree to be complete.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class ReadContext {
public:
    explicit ReadContext(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    // "scene: Level1.json: /objects/3/components/0/speed: expected a number, found string"
    void Error(std::string_view what);
    const std::vector<std::string>& errors() const { return errors_; }
    // An error already located elsewhere (a template's own file).
    void AddLocated(std::string line) { errors_.push_back(std::move(line)); }
    bool ok() const { return errors_.empty(); }

    // Scoped JSON path segments.
    class Segment {
    public:
        Segment(ReadContext& c, std::string_view key);
        Segment(ReadContext& c, size_t index);
        ~Segment() { c_.path_.resize(len_); }
        Segment(const Segment&) = delete;
        Segment& operator=(const Segment&) = delete;

    private:
        ReadContext& c_;
        size_t len_;
    };

    // References by path: resolved when the innermost open scope closes. A scope is a scene (paths
    // start at a root object's name) or a template instance (paths start below its root; "" or "."
    // is the root itself).
    using Resolver = std::function<void(GameObject* target, ReadContext& ctx)>;
    void DeferReference(std::string objectPath, Resolver resolver);
    void OpenScope(std::vector<GameObject*>* sceneRoots, GameObject* templateRoot);
    // A template's root is known only once built.
    void SetScopeRoot(GameObject* templateRoot);
    // Resolves the scope's references; unresolved ones are errors.
    void CloseScope();
    // Lookup of a path in the innermost scope (null if it does not resolve).
    GameObject* ResolvePath(std::string_view objectPath) const;

    // Checks run once every scope is closed (actions whose targets must have their methods).
    void DeferCheck(std::function<void(ReadContext&)> check);
    void RunChecks();

    std::string module = "scene";

private:
    struct Pending {
        std::string objectPath;
        std::string jsonPath;
        Resolver resolver;
    };
    struct Scope {
        std::vector<GameObject*>* sceneRoots;
        GameObject* templateRoot;
        std::vector<Pending> pending;
    };
    std::string file_;
    std::string path_;
    std::vector<std::string> errors_;
    std::vector<Scope> scopes_;
    std::vector<std::pair<std::string, std::function<void(ReadContext&)>>> checks_;
};

}  // namespace engine
