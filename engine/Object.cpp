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
    if (!chunks_[chunk]) chunks_[chunk] = new uint32_t[kChunkSize]();
    ++used_;
    return slot;
}

void LifeTable::Release(uint32_t slot) {
    // A generation at its top stays dead for good rather than wrap to an old handle's.
    if (Generation(slot) == std::numeric_limits<uint32_t>::max()) return;
    FreeSlots().push_back(slot);
}

Object::Object() : id_(nextId++) {
    life_.slot = LifeTable::Acquire();
    life_.generation = LifeTable::Generation(life_.slot);
}

Object::~Object() {
    MarkDead();
    LifeTable::Release(life_.slot);
}

void Object::MarkDead() {
    if (!life_.Alive()) return;
    LifeTable::Kill(life_.slot);
    ++deaths_;
}

std::string Object::TypeName() const { return DemangleTypeName(typeid(*this).name()); }

std::string DemangleTypeName(const char* mangled) {
    int status = 0;
    char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && out) ? out : mangled;
    std::free(out);
    return name;
}

} // namespace engine
