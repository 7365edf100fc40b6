#include "wordlist/key_set.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <unordered_set>
#include <vector>

namespace halvane {
namespace {

// Keys of three kinds: runs of neighbours, keys that differ only in their high bits (the word
// list's keys put a word's first letters there), and random ones.
std::vector<KeySet::Key> MixedKeys(std::size_t count, std::mt19937_64& random)
{
    std::vector<KeySet::Key> keys;
    for (std::size_t i = 1; keys.size() < count; ++i) {
        keys.push_back(i);
        keys.push_back(i << 40U);
        keys.push_back(random() | 1U);
    }
    keys.resize(count);
    return keys;
}

TEST(KeySetTest, AgreesWithAReferenceSetWhileItGrows)
{
    std::mt19937_64 random(21);
    const std::vector<KeySet::Key> keys = MixedKeys(300000, random);
    KeySet set;
    std::unordered_set<KeySet::Key> reference;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Every key goes in twice, the second time some while after the first.
        const KeySet::Key key = i % 3 == 2 ? keys[i / 2] : keys[i];
        ASSERT_EQ(set.Contains(key), reference.contains(key)) << i;
        ASSERT_EQ(set.Insert(key), reference.insert(key).second) << i;
        ASSERT_TRUE(set.Contains(key)) << i;
        ASSERT_EQ(set.Count(), reference.size());
    }
    for (const KeySet::Key key : keys) {
        ASSERT_EQ(set.Contains(key), reference.contains(key)) << key;
    }
    for (const KeySet::Key key : MixedKeys(100000, random)) {
        ASSERT_EQ(set.Contains(key), reference.contains(key)) << key;
    }
}

TEST(KeySetTest, ZeroIsNoKey)
{
    KeySet set;
    EXPECT_FALSE(set.Contains(0));
    EXPECT_THROW(set.Insert(0), std::invalid_argument);
    EXPECT_EQ(set.Count(), 0U);
    set.Insert(7);
    EXPECT_FALSE(set.Contains(0));
}

TEST(KeySetTest, ReserveAndClearKeepItUsable)
{
    KeySet set;
    for (KeySet::Key key = 1; key <= 1000; ++key) {
        set.Insert(key * 977);
    }
    set.Reserve(100000);
    EXPECT_EQ(set.Count(), 1000U);
    for (KeySet::Key key = 1; key <= 1000; ++key) {
        EXPECT_TRUE(set.Contains(key * 977)) << key;
        EXPECT_FALSE(set.Contains(key * 977 + 1)) << key;
    }
    set.Reserve(10); // never shrinks
    EXPECT_TRUE(set.Contains(977));

    set.Clear();
    EXPECT_EQ(set.Count(), 0U);
    EXPECT_FALSE(set.Contains(977));
    EXPECT_TRUE(set.Insert(977));
    EXPECT_TRUE(set.Contains(977));
}

} // namespace
} // namespace halvane
