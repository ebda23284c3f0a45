#pragma once
// A group of developer commands under one tab of the command panel. C++ has no
// reflection, so each holder lists its public operations itself, in declaration
// order (its own first, then inherited ones), with their parameter kinds; the
// panel makes a button for every one whose name begins with "CMD_".
//
//   const std::vector<CommandMethod>& Methods() const override {
//       static const std::vector<CommandMethod> table = {
//           Method("CMD_SetGold", &DebugGameplayCommand::CMD_SetGold),
//       };
//       return table;
//   }
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

enum class MethodInputType { INT = 0, FLOAT = 1, BOOL = 2, STRING = 3 };

using CommandValue = std::variant<int32_t, float, bool, std::string>;

class AbstractCommanderHolder;

struct CommandMethod {
    std::string name;
    std::vector<MethodInputType> parameters;
    std::function<void(AbstractCommanderHolder&, const std::vector<CommandValue>&)> call;
    // The button goes to the right of the previous command (DebugCommandAppendRight).
    bool appendRight = false;
    // Clears or overwrites saved progress: the panel asks before running it.
    bool destructive = false;
};

class AbstractCommanderHolder {
public:
    virtual ~AbstractCommanderHolder() = default;

    std::string tabName = "AbstractCommandHolder";
    bool enabled = true;

    // Called once when the panel builds this holder's tab, before its commands are read.
    virtual void Init() = 0;
    // The short class name the commander configuration lists ("DebugGameplayCommand").
    virtual std::string ClassName() const = 0;
    virtual const std::vector<CommandMethod>& Methods() const = 0;

    // "CMD_" exactly, case-sensitive.
    static bool IsCommand(std::string_view name) { return name.substr(0, 4) == "CMD_"; }
};

namespace devtools_detail {

template <class A>
using Plain = std::remove_cvref_t<A>;

template <class A>
constexpr MethodInputType KindOf() {
    if constexpr (std::is_same_v<Plain<A>, int>) return MethodInputType::INT;
    else if constexpr (std::is_same_v<Plain<A>, float>) return MethodInputType::FLOAT;
    else if constexpr (std::is_same_v<Plain<A>, bool>) return MethodInputType::BOOL;
    else {
        static_assert(std::is_same_v<Plain<A>, std::string>, "commands take int, float, bool or string");
        return MethodInputType::STRING;
    }
}

template <class H, class... Args, size_t... I>
void Call(H& holder, void (H::*fn)(Args...), const std::vector<CommandValue>& values, std::index_sequence<I...>) {
    (holder.*fn)(std::get<std::conditional_t<std::is_same_v<Plain<Args>, int>, int32_t, Plain<Args>>>(values.at(I))...);
}

} // namespace devtools_detail

// A table entry for one public operation of holder class H.
template <class H, class... Args>
CommandMethod Method(std::string name, void (H::*fn)(Args...), bool destructive = false) {
    CommandMethod m;
    m.name = std::move(name);
    m.parameters = {devtools_detail::KindOf<Args>()...};
    m.destructive = destructive;
    m.call = [fn](AbstractCommanderHolder& holder, const std::vector<CommandValue>& values) {
        if (values.size() != sizeof...(Args)) throw std::invalid_argument("wrong number of command inputs");
        devtools_detail::Call(static_cast<H&>(holder), fn, values, std::index_sequence_for<Args...>{});
    };
    return m;
}
