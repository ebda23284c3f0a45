/*
 * Checks that a package counts as installed when its full name is in the list returned by the
 * replaceable callback.
 */
#include <gtest/gtest.h>

#include "framework/AndroidUtils.h"

namespace {

TEST(AndroidUtils, APackageIsPresentWhenTheDeviceListsIt) {
    AndroidUtils::installedPackages = nullptr;
    EXPECT_FALSE(AndroidUtils::CheckPackageAppIsPresent("com.photos.app")) << "no list: not installed";
    AndroidUtils::installedPackages = [] { return std::vector<std::string>{"com.chat.app", "com.photos.app"}; };
    EXPECT_TRUE(AndroidUtils::CheckPackageAppIsPresent("com.photos.app"));
    // The start of a listed name is no match.
    EXPECT_FALSE(AndroidUtils::CheckPackageAppIsPresent("com.photos"));
    AndroidUtils::installedPackages = nullptr;
}

} // namespace
