// Objects and components come from the engine's own pool: every size and
// alignment a component class can have must get memory of its own that holds
// its contents until it is freed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "tests/support/HeadlessGame.h"

using namespace engine;

namespace {

template <size_t N, size_t Align = alignof(std::max_align_t)>
class alignas(Align) Padded : public Component {
public:
    unsigned char bytes[N];
    void Fill(unsigned char v) { std::memset(bytes, v, N); }
    bool Holds(unsigned char v) const {
        for (unsigned char b : bytes)
            if (b != v) return false;
        return true;
    }
};

template <class T>
bool AlignedTo(const T* p, size_t align) {
    return reinterpret_cast<uintptr_t>(p) % align == 0;
}

using Small = Padded<1>;
using Mid = Padded<100>;
using Line = Padded<200, 64>;
using Wide = Padded<300, 128>;   // past the pool's line: the general heap
using Big = Padded<9000>;        // past the pool's largest block

} // namespace

TEST(ObjectPool, EverySizeAndAlignmentKeepsItsOwnMemoryUntilFreed) {
    test::HeadlessGame game;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("o" + std::to_string(i));
        const auto v = static_cast<unsigned char>(i);
        go->AddComponent<Small>()->Fill(v);
        go->AddComponent<Mid>()->Fill(v);
        go->AddComponent<Line>()->Fill(v);
        go->AddComponent<Wide>()->Fill(v);
        go->AddComponent<Big>()->Fill(v);
        objects.push_back(go);
    }
    game.Step();
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject* go = objects[i];
        const auto v = static_cast<unsigned char>(i);
        EXPECT_TRUE(go->GetComponent<Small>()->Holds(v));
        EXPECT_TRUE(go->GetComponent<Mid>()->Holds(v));
        EXPECT_TRUE(go->GetComponent<Line>()->Holds(v));
        EXPECT_TRUE(go->GetComponent<Big>()->Holds(v));
        auto* wide = go->GetComponent<Wide>();
        EXPECT_TRUE(wide->Holds(v));
        EXPECT_TRUE(AlignedTo(wide, 128));
        EXPECT_TRUE(AlignedTo(go->GetComponent<Line>(), 64));
    }
    // Every other object goes; the rest keep their contents while new ones take the freed blocks.
    for (size_t i = 0; i < objects.size(); i += 2) Destroy(objects[i]);
    game.Step();
    std::vector<GameObject*> again;
    for (int i = 0; i < 100; ++i) {
        GameObject* go = GameObject::Create("n");
        go->AddComponent<Mid>()->Fill(0xee);
        go->AddComponent<Line>()->Fill(0xee);
        again.push_back(go);
    }
    game.Step();
    for (size_t i = 1; i < objects.size(); i += 2) {
        EXPECT_TRUE(objects[i]->GetComponent<Mid>()->Holds(static_cast<unsigned char>(i)));
        EXPECT_TRUE(objects[i]->GetComponent<Line>()->Holds(static_cast<unsigned char>(i)));
    }
    for (GameObject* go : again) {
        EXPECT_TRUE(go->GetComponent<Mid>()->Holds(0xee));
        EXPECT_TRUE(AlignedTo(go->GetComponent<Line>(), 64));
    }
}
