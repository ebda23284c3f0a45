/*
 * Checks MD5 digests as lower-case hexadecimal text against known values, and array comparison by
 * length and order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/AssertionUtils.h"
#include "framework/MD5Utils.h"

namespace {

// The 56-byte input is chosen for its padding: 56 bytes, one marker byte and eight length bytes
// make 65, one more than a 64-byte block holds.
TEST(MD5Utils, KnownDigests) {
    EXPECT_EQ(MD5Utils::GetMD5StringHash(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(MD5Utils::GetMD5StringHash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(MD5Utils::GetMD5StringHash("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
    // Padding that spills into a second block, and UTF-8 bytes.
    EXPECT_EQ(MD5Utils::GetMD5StringHash(std::string(56, 'a')), "3b0c8ac703f828b04c6c197006d17218");
    EXPECT_EQ(MD5Utils::GetMD5StringHash("\xc3\xa9"), "66ddcd97cfdeabb2f6fb8a999b4bc76f");
}

TEST(AssertionUtils, ArraysEqualByLengthAndElements) {
    EXPECT_TRUE(AssertionUtils::CheckArrayEquality<int>({}, {}));
    EXPECT_TRUE(AssertionUtils::CheckArrayEquality<int>({1, 2}, {1, 2}));
    EXPECT_FALSE(AssertionUtils::CheckArrayEquality<int>({1, 2}, {1, 2, 3}));
    // The same elements in another order are not equal.
    EXPECT_FALSE(AssertionUtils::CheckArrayEquality<int>({1, 2}, {2, 1}));
}

} // namespace
