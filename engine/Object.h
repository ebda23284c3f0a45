#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

namespace engine {

// Every object's life, engine-wide: one generation per slot in chunks that never
// move or go away, so a handle checks a 2-byte entry beside its neighbours'
// instead of a control block of its own, and works before, between and after
// engines (statics destroyed at exit included). Main thread only, as objects are.
class LifeTable {
public:
    // Two bytes keep the table small; a slot retires after 65535 reuses.
    using Gen = uint16_t;
    static constexpr uint32_t kChunkBits = 14;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;
    static constexpr uint32_t kChunks = 1u << 12;

    static Gen Generation(uint32_t slot) { return chunks_[slot >> kChunkBits][slot & (kChunkSize - 1)]; }

    // A slot whose generation is the new object's; reused only once its last
    // object is gone, retired when its generation would wrap.
    static uint32_t Acquire();
    // The slot's generation moves on: every handle to its object reads dead.
    static void Kill(uint32_t slot) { ++chunks_[slot >> kChunkBits][slot & (kChunkSize - 1)]; }
    static void Release(uint32_t slot);

private:
    // Slot 0 never holds an object: empty handles point at it and read alive
    // with a null target, so checks need no branch of their own.
    static inline constinit Gen first_[kChunkSize] = {};
    static inline constinit Gen* chunks_[kChunks] = {first_};
    static inline constinit uint32_t used_ = 1;
};

// Slot and generation of one object's life; the default is the empty handle's.
struct Life {
    uint32_t slot = 0;
    LifeTable::Gen generation = 0;
    bool Alive() const { return LifeTable::Generation(slot) == generation; }
};

// Base of everything the engine owns and may destroy while others point at it.
// Handles to it read null once it is really destroyed (end of the frame Destroy
// was called in).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t GetInstanceID() const { return id_; }
    engine::Life Life() const { return {lifeSlot_, lifeGen_}; }
    // Destroy was called; the object still exists until the end of the frame.
    bool IsDestroying() const { return destroying_; }
    // Readable class name of the dynamic type (for log lines).
    std::string TypeName() const;
    // Counts the objects whose handles went null: what was looked at through
    // handles holds while it stays the same.
    static uint64_t Deaths() { return deaths_; }

    // Objects and components come from the engine's own pool (see Object.cpp).
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t align);
    static void operator delete(void* p, std::size_t size) noexcept;
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept;

protected:
    friend class Engine;
    void MarkDead();

private:
    static inline uint64_t deaths_ = 0;
    uint64_t id_;
    // The life's fields and the flag share one 8-byte word after the id.
    uint32_t lifeSlot_;
    LifeTable::Gen lifeGen_;

protected:
    bool destroying_ = false;
};

std::string DemangleTypeName(const char* mangled);

} // namespace engine
