/*
 * Maps ids to live objects through a table of slots. The constructor reuses a freed slot or
 * appends one, the destructor frees it, and Lookup compares generations.
 */
#include "engine/core/object.h"

#include <vector>

namespace engine {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
// The table is only touched on the game thread (objects are created and destroyed there).
std::vector<Slot>& Slots() {
    // Starts with slot 0 taken, so a default ObjectId finds nothing.
    static std::vector<Slot> slots(1);
    return slots;
}
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}
}  // namespace

Object::Object() {
    auto& slots = Slots();
    auto& freeList = FreeSlots();
    uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].object = this;
    id_ = {index, slots[index].generation};
}

Object::~Object() {
    auto& slot = Slots()[id_.index];
    slot.object = nullptr;
    // After this an id {3, 1} misses, even when slot 3 is reused as {3, 2}.
    ++slot.generation;
    FreeSlots().push_back(id_.index);
}

Object* Object::Lookup(ObjectId id) {
    const auto& slots = Slots();
    if (id.index == 0 || id.index >= slots.size()) return nullptr;
    const Slot& s = slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace engine
