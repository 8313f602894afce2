#pragma once
// Every scene object and component is an Object with a slot in one process-wide table.
// Handles name a slot by index and generation, so a handle to something gone reads as absent.
#include <cstdint>
#include <string>

namespace skipper {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: never set
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    // What the object is, for faults and the log: "Brev::GameManager on 'CanvasGame'".
    virtual std::string describe() const;

    static Object* lookup(ObjectId id);
    static size_t liveCount();

private:
    ObjectId id_;
};

}  // namespace skipper
