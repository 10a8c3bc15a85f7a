#pragma once
// Every engine-owned thing that others may point at (objects and components) is an Object with a
// generation-checked id, so handles to it read as null once it is gone.
#include <cstdint>
#include <string>

namespace engine {

struct ObjectId {
    uint32_t index = 0;       // slot in the object table; 0 is never used
    uint32_t generation = 0;  // bumped every time the slot is freed
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }

    // The live object behind an id, or null if it has been destroyed.
    static Object* Lookup(ObjectId id);

private:
    ObjectId id_;
};

}  // namespace engine
