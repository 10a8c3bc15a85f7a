#pragma once
// The live, enabled components of one kind that the render system walks each frame (cameras,
// lights, renderers, particle systems), kept by OnEnable/OnDisable so no frame searches the tree.
#include <vector>

namespace engine {

template <class T>
class ComponentList {
public:
    static ComponentList& Get() {
        static ComponentList list;
        return list;
    }
    const std::vector<T*>& items() const { return items_; }

    void Add(T* t, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(items_.size());
        items_.push_back(t);
        slots_.push_back(&slot);
    }
    void Remove(int& slot) {
        if (slot < 0) return;
        const size_t i = static_cast<size_t>(slot);
        items_[i] = items_.back();
        slots_[i] = slots_.back();
        *slots_[i] = static_cast<int>(i);
        items_.pop_back();
        slots_.pop_back();
        slot = -1;
    }

private:
    std::vector<T*> items_;
    std::vector<int*> slots_;
};

}  // namespace engine
