#include "engine/Object.h"

#include <cxxabi.h>
#include <atomic>
#include <cstdlib>
#include <typeinfo>

namespace engine {

namespace {
std::atomic<uint64_t> nextId{1};
}

Object::Object() : id_(nextId++), life_(std::make_shared<LifeToken>(LifeToken{this})) {}

Object::~Object() {
    life_->target = nullptr;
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
