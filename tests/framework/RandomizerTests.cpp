/*
 * Checks weighted picking: an item's chance is its weight divided by the sum of weights. One test
 * passes the draw in directly, the others use the seeded random source or inputs that must be
 * refused.
 */
#include <gtest/gtest.h>

#include <climits>
#include <list>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "framework/Randomizer.h"

namespace {

struct Model {
    std::string name;
    int weight;
};
const auto byWeight = [](const Model& m) { return m.weight; };

TEST(Randomizer, DrawsWalkTheWeightsInListOrder) {
    const std::vector<Model> models = {{"zero", 0}, {"three", 3}, {"one", 1}};
    // The weights add up to 4. Draws 0, 1 and 2 fall to "three" and draw 3 to "one"; the leading
    // weight of 0 must not catch draw 0.
    const char* expected[] = {"three", "three", "three", "one"};
    for (int r = 0; r < 4; ++r) EXPECT_EQ(Randomizer::PickWithDraw(models, byWeight, r).name, expected[r]) << r;
}

TEST(Randomizer, NeverPicksAWeightOfZero) {
    engine::Random::SeedAll(42);
    // A list has no index access, so this also shows that picking needs only iteration.
    const std::list<Model> models = {{"zero", 0}, {"three", 3}, {"one", 1}, {"none", 0}};
    std::map<std::string, int> seen;
    for (int i = 0; i < 400; ++i) ++seen[Randomizer::GetRandomItem(models, byWeight).name];
    EXPECT_EQ(seen.count("zero"), 0u);
    EXPECT_EQ(seen.count("none"), 0u);
    // With weights 3 and 1, about 300 and 100 of the 400 picks are expected; the fixed seed makes
    // the outcome repeatable.
    EXPECT_GT(seen["three"], seen["one"]);
    EXPECT_GT(seen["one"], 0);
}

TEST(Randomizer, FailsWithoutAnyWeight) {
    const std::vector<Model> empty;
    const std::vector<Model> zeros = {{"a", 0}, {"b", 0}};
    for (const auto* items : {&empty, &zeros}) {
        try {
            Randomizer::GetRandomItem(*items, byWeight);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Collection count and weights must be greater than 0");
        }
    }
    // INT_MAX + 1 does not fit an int, so the sum must be refused before it wraps. The negative
    // weight below has an error type of its own.
    EXPECT_THROW(Randomizer::GetRandomItem(std::vector<Model>{{"a", INT_MAX}, {"b", 1}}, byWeight),
                 std::overflow_error);
    EXPECT_THROW(Randomizer::GetRandomItem(std::vector<Model>{{"a", -2}, {"b", 1}}, byWeight), std::invalid_argument);
}

} // namespace
