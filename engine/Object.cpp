#include "engine/Object.h"

#include <cxxabi.h>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>
#include <typeinfo>
#include <vector>

namespace engine {

namespace {
std::atomic<uint64_t> nextId{1};

// Never freed: objects destroyed at exit still give their slots back.
std::vector<uint32_t>& FreeSlots() {
    static auto* slots = new std::vector<uint32_t>();
    return *slots;
}
} // namespace

uint32_t LifeTable::Acquire() {
    auto& free = FreeSlots();
    if (!free.empty()) {
        uint32_t slot = free.back();
        free.pop_back();
        return slot;
    }
    uint32_t slot = used_;
    uint32_t chunk = slot >> kChunkBits;
    if (chunk >= kChunks) throw std::bad_alloc();
    if (!chunks_[chunk]) chunks_[chunk] = new Gen[kChunkSize]();
    ++used_;
    return slot;
}

void LifeTable::Release(uint32_t slot) {
    // A generation at its top stays dead for good rather than wrap to an old handle's.
    if (Generation(slot) == std::numeric_limits<Gen>::max()) return;
    FreeSlots().push_back(slot);
}

Object::Object() : id_(nextId++), lifeSlot_(LifeTable::Acquire()), lifeGen_(LifeTable::Generation(lifeSlot_)) {}

Object::~Object() {
    MarkDead();
    LifeTable::Release(lifeSlot_);
}

void Object::MarkDead() {
    if (!Life().Alive()) return;
    LifeTable::Kill(lifeSlot_);
    ++deaths_;
}

static_assert(sizeof(Object) == 24, "an object's header stays one vtable pointer and two words");

std::string Object::TypeName() const { return DemangleTypeName(typeid(*this).name()); }

std::string DemangleTypeName(const char* mangled) {
    int status = 0;
    char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && out) ? out : mangled;
    std::free(out);
    return name;
}

} // namespace engine
