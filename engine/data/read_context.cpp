/*
 * Keeps track of where a content read is, gathers its errors and holds back work that needs a
 * finished tree. Segments extend the JSON path while a value is read. References wait in the
 * innermost scope until CloseScope, checks until RunChecks; both restore the path each was
 * deferred at, so late errors name the right place.
 */
#include "engine/data/read_context.h"

#include "engine/core/game_object.h"

namespace engine {

void ReadContext::Error(std::string_view what) {
    std::string line = file_;
    line += ": ";
    line += path_.empty() ? "/" : path_;
    line += ": ";
    line += what;
    errors_.push_back(std::move(line));
}

// Remembers the length before appending, and the destructor cuts back to it, so segments must end
// in reverse order of creation. The key "a/b" is appended as "/a~1b".
ReadContext::Segment::Segment(ReadContext& c, std::string_view key) : c_(c), len_(c.path_.size()) {
    c.path_ += '/';
    // JSON pointer escaping.
    for (char ch : key) {
        if (ch == '~') c.path_ += "~0";
        else if (ch == '/') c.path_ += "~1";
        else c.path_ += ch;
    }
}

ReadContext::Segment::Segment(ReadContext& c, size_t index) : c_(c), len_(c.path_.size()) {
    c.path_ += '/';
    c.path_ += std::to_string(index);
}

void ReadContext::DeferReference(std::string objectPath, Resolver resolver) {
    if (scopes_.empty()) {
        Error("object reference '" + objectPath + "' outside a scene or template");
        return;
    }
    scopes_.back().pending.push_back({std::move(objectPath), path_, std::move(resolver)});
}

void ReadContext::OpenScope(std::vector<GameObject*>* sceneRoots, GameObject* templateRoot) {
    scopes_.push_back({sceneRoots, templateRoot, {}});
}

void ReadContext::SetScopeRoot(GameObject* templateRoot) {
    if (!scopes_.empty()) scopes_.back().templateRoot = templateRoot;
}

// A template root takes precedence over scene roots. In a scene, "House/Door/Knob" looks for
// "Door/Knob" below each root named "House" until one has it.
GameObject* ReadContext::ResolvePath(std::string_view p) const {
    if (scopes_.empty()) return nullptr;
    const Scope& s = scopes_.back();
    if (s.templateRoot) {
        Transform* t = s.templateRoot->transform().Find(p);
        return t ? &t->gameObject() : nullptr;
    }
    if (!s.sceneRoots) return nullptr;
    const size_t slash = p.find('/');
    const std::string_view rootName = p.substr(0, slash);
    for (GameObject* r : *s.sceneRoots) {
        if (r->name != rootName) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform().Find(p.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// The scope stays on the stack during the loop because ResolvePath searches the innermost one.
void ReadContext::CloseScope() {
    if (scopes_.empty()) return;
    std::vector<Pending> pending = std::move(scopes_.back().pending);
    const std::string saved = path_;
    for (auto& p : pending) {
        path_ = p.jsonPath;
        GameObject* target = ResolvePath(p.objectPath);
        if (!target) {
            Error("reference '" + p.objectPath + "' does not name an object");
            continue;
        }
        p.resolver(target, *this);
    }
    path_ = saved;
    scopes_.pop_back();
}

void ReadContext::DeferCheck(std::function<void(ReadContext&)> check) { checks_.push_back({path_, std::move(check)}); }

void ReadContext::RunChecks() {
    // Moved out first, so a check that defers another does not alter the list being walked.
    auto checks = std::move(checks_);
    const std::string saved = path_;
    for (auto& [p, fn] : checks) {
        path_ = p;
        fn(*this);
    }
    path_ = saved;
}

}  // namespace engine
