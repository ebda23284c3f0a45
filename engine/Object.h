#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Base of everything the engine owns and may destroy while others point at it.
// The life token is shared with every Ref to this object; it reads null once
// the object is really destroyed (end of the frame Destroy was called in).
class Object {
public:
    struct LifeToken {
        Object* target;
    };

    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t GetInstanceID() const { return id_; }
    const std::shared_ptr<LifeToken>& Life() const { return life_; }
    // Destroy was called; the object still exists until the end of the frame.
    bool IsDestroying() const { return destroying_; }
    // Readable class name of the dynamic type (for log lines).
    std::string TypeName() const;
    // Counts the objects whose handles went null: what was looked at through
    // handles holds while it stays the same.
    static uint64_t Deaths() { return deaths_; }

protected:
    friend class Engine;
    void MarkDead() {
        life_->target = nullptr;
        ++deaths_;
    }
    bool destroying_ = false;

private:
    static inline uint64_t deaths_ = 0;
    uint64_t id_;
    std::shared_ptr<LifeToken> life_;
};

std::string DemangleTypeName(const char* mangled);

} // namespace engine
