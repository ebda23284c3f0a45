#pragma once
// Weighted random choice: an item is chosen with probability weight / total,
// an item of weight 0 never. Draws come from the gameplay stream, so a seeded
// run draws the same items.
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Random.h"

class Randomizer {
public:
    static inline const char* kNoWeightsMessage = "Collection count and weights must be greater than 0";

    // std::runtime_error with kNoWeightsMessage for an empty collection or a
    // zero total; std::overflow_error when the weights overflow an int;
    // std::invalid_argument for a negative total.
    template <class Items, class WeightKey>
    static auto GetRandomItem(const Items& itemsEnumerable, WeightKey weightKey) {
        using Item = std::decay_t<decltype(*std::begin(itemsEnumerable))>;
        std::vector<Item> items(std::begin(itemsEnumerable), std::end(itemsEnumerable));
        int32_t total = 0;
        for (const Item& item : items) {
            if (__builtin_add_overflow(total, static_cast<int32_t>(weightKey(item)), &total))
                throw std::overflow_error("the weights overflow");
        }
        if (total < 0) throw std::invalid_argument("the weights add up to " + std::to_string(total));
        const int32_t r = total == 0 ? 0 : _random().Range(0, total);
        return PickWithDraw(items, weightKey, r);
    }

    // The walk for a given draw r: the first item whose running weight sum
    // passes r.
    template <class Item, class WeightKey>
    static Item PickWithDraw(const std::vector<Item>& items, WeightKey weightKey, int32_t r) {
        int64_t running = 0;
        for (const Item& item : items) {
            running += static_cast<int32_t>(weightKey(item));
            if (r < running) return item;
        }
        throw std::runtime_error(kNoWeightsMessage);
    }

private:
    static engine::Random& _random() { return engine::Random::Gameplay(); }
};
