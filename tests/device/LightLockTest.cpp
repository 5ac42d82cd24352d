// The names a light's lock goes by, and that two holders of one light exclude each other.
#include <cctype>
#include <gtest/gtest.h>
#include <string>

#include "LightLock.h"

namespace {

TEST(LightLockNames, MutexNameIsTheHashOfTheLowerCasedPath) {
    // 64-bit FNV-1a of "" and of "a".
    EXPECT_EQ(lightMutexName(""), "Local\\lumastrand-light-cbf29ce484222325");
    EXPECT_EQ(lightMutexName("a"), "Local\\lumastrand-light-af63dc4c8601ec8c");
    EXPECT_EQ(lightMutexName("A"), lightMutexName("a"));
    const std::string path = "\\\\?\\HID#VID_16C0&PID_05DF#7&1a2b3c&0&0000#{4d1e55b2}";
    std::string lower = path;
    // The cast to unsigned char keeps std::tolower defined for bytes above 127, which a plain char
    // may hold as negative.
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // Mixed case and lower case must give one name, so two spellings of one device path share a
    // lock.
    EXPECT_EQ(lightMutexName(path), lightMutexName(lower));
    EXPECT_NE(lightMutexName(path), lightMutexName(path + "1"));
}

TEST(LightLockNames, LockFileNameKeepsOnlyPlainCharacters) {
    EXPECT_EQ(lightLockFileName("vlight:0"), "lumastrand-light-vlight_0.lock");
    // Slashes, colons and spaces become underscores while dots stay, so the result holds no slash
    // and stays one file name.
    EXPECT_EQ(lightLockFileName("/dev/../x y"), "lumastrand-light-_dev_.._x_y.lock");
}

TEST(LightLockHolders, TwoLocksOfOneLightExcludeEachOtherOthersDoNot) {
    LightLock first, second, otherLight;
    ASSERT_TRUE(first.attach("vdev:0"));
    ASSERT_TRUE(second.attach("vdev:0"));
    ASSERT_TRUE(otherLight.attach("vdev:1"));
    EXPECT_TRUE(first.tryTake());
    // Exclusion holds between two objects in one process, not only between processes.
    EXPECT_FALSE(second.tryTake());
    // A different path is a different lock.
    EXPECT_TRUE(otherLight.tryTake());
    first.release();
    EXPECT_TRUE(second.tryTake());
    second.detach();
    EXPECT_TRUE(first.tryTake()) << "detaching lets go";
}

} // namespace
