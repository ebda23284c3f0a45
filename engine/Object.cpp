#include "engine/Object.h"

#include <cxxabi.h>
#include <sys/mman.h>

#include <atomic>
#include <cstdlib>
#include <algorithm>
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
// The pool objects and components come from. A crowd's frame walks every
// soldier's object and components in each pass: from the general heap they lie
// scattered over many small pages (a page-table walk for most looks at ten
// battles' worth), here they are made in 2 MB regions the kernel may back with
// huge pages. Each block size cuts its blocks from a chunk of its own, so a
// pass over one kind (every collider, every object's transform) reads memory
// at an even stride that the hardware fetches ahead by itself. Blocks are
// whole cache lines; a freed block waits in its size's list for the next
// object of that size.
// Main thread only, as objects are. The sanitizer build keeps the general heap
// so that it still sees every use after free.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
constexpr size_t kLine = 64;
constexpr size_t kLargestPooled = 8192;
constexpr size_t kRegion = size_t{2} << 20;

constexpr size_t kClasses = kLargestPooled / kLine + 1;
constexpr size_t kChunk = size_t{64} << 10;
static_assert(kRegion % kChunk == 0 && kChunk >= kLargestPooled, "a region is cut into whole chunks, each holding the largest block");
struct Pool {
    char* next = nullptr;   // the region's unused part, cut into chunks
    char* end = nullptr;
    struct Run {
        char* next = nullptr;
        char* end = nullptr;
    };
    Run runs[kClasses];     // each size's current chunk
    void* free[kClasses] = {};
};
Pool& ThePool() {
    static Pool pool;   // never destroyed: objects freed at exit give blocks back to it
    return pool;
}

size_t BlockClass(size_t size) { return (size + kLine - 1) / kLine; }
bool Pooled(size_t size, size_t align) { return kPooled && size <= kLargestPooled && align <= kLine; }

// What objects point to (names, lists, a tween's state, listeners) comes from
// the general heap, and at ten battles it spreads over more small pages than
// the TLB holds. So the heap's top is grown once into a span the kernel may
// back with huge pages, and later blocks are cut from it bottom up. glibc maps
// big blocks apart, but lifts that threshold to the size of such a block when
// it is freed (up to 32 MB), and trims the top only past twice it: after one
// block a little bigger than the span, the span comes from the heap and stays.
// glibc only, and never under the sanitizer, which keeps its own heap.
void HeapOnHugePages() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE) && !defined(__SANITIZE_ADDRESS__)
    constexpr size_t kSpan = size_t{30} << 20;
    auto keep = [](void* p) { asm volatile("" : : "r"(p) : "memory"); };   // not optimised away
    void* lift = std::malloc(kSpan + (size_t{1} << 20));
    keep(lift);
    std::free(lift);
    void* span = std::malloc(kSpan);
    keep(span);
    if (!span) return;
    const auto first = reinterpret_cast<uintptr_t>(span);
    std::free(span);
    const uintptr_t start = (first + kRegion - 1) & ~(kRegion - 1);
    const uintptr_t end = (first + kSpan) & ~(kRegion - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);   // unmapped: a no-op
#endif
}

char* NewRegion() {
    static const bool heapReady = (HeapOnHugePages(), true);
    (void)heapReady;
    // Twice the size, trimmed to a region-aligned middle, so a huge page fits it exactly.
    void* raw = mmap(nullptr, 2 * kRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kRegion - 1) & ~(kRegion - 1);
    if (aligned > start) munmap(raw, aligned - start);
    if (const uintptr_t tail = start + 2 * kRegion - (aligned + kRegion)) munmap(reinterpret_cast<void*>(aligned + kRegion), tail);
    char* region = reinterpret_cast<char*>(aligned);
#ifdef MADV_HUGEPAGE
    madvise(region, kRegion, MADV_HUGEPAGE);   // a hint: small pages work the same, only slower
#endif
    return region;
}

void* PoolTake(size_t size) {
    Pool& pool = ThePool();
    const size_t k = BlockClass(size);
    if (void* block = pool.free[k]) {
        pool.free[k] = *static_cast<void**>(block);
        return block;
    }
    const size_t bytes = k * kLine;
    Pool::Run& run = pool.runs[k];
    if (static_cast<size_t>(run.end - run.next) < bytes) {
        // The old chunk's tail is too short for this block: it goes to the lists.
        for (size_t left = static_cast<size_t>(run.end - run.next) / kLine; left > 0;) {
            const size_t piece = std::min(left, kLargestPooled / kLine);
            *reinterpret_cast<void**>(run.next) = pool.free[piece];
            pool.free[piece] = run.next;
            run.next += piece * kLine;
            left -= piece;
        }
        if (pool.next == pool.end) {
            pool.next = NewRegion();
            pool.end = pool.next + kRegion;
        }
        run.next = pool.next;
        run.end = pool.next + kChunk;
        pool.next += kChunk;
    }
    void* block = run.next;
    run.next += bytes;
    return block;
}

void PoolGive(void* p, size_t size) {
    Pool& pool = ThePool();
    const size_t k = BlockClass(size);
    *static_cast<void**>(p) = pool.free[k];
    pool.free[k] = p;
}
} // namespace

void* Object::operator new(std::size_t size) {
    return Pooled(size, alignof(std::max_align_t)) ? PoolTake(size) : ::operator new(size);
}

void* Object::operator new(std::size_t size, std::align_val_t align) {
    return Pooled(size, static_cast<size_t>(align)) ? PoolTake(size) : ::operator new(size, align);
}

void Object::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    // The unsized forms: some compilers leave sized deallocation off by default.
    if (Pooled(size, alignof(std::max_align_t))) PoolGive(p, size);
    else ::operator delete(p);
}

void Object::operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
    if (!p) return;
    if (Pooled(size, static_cast<size_t>(align))) PoolGive(p, size);
    else ::operator delete(p, align);
}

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
