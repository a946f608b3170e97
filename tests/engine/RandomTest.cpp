/*
 * Checks the shared random generator for repeatable sequences and for the limits of its ranges.
 * Tests seed it themselves before drawing, because it is a single instance whose state carries
 * over from whatever ran earlier.
 */
#include "engine/services/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

using engine::Random;

namespace {

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    Random& random = Random::getInstance();
    random.seed(Random::DEFAULT_SEED);
    // The Mersenne Twister's published first output for its default seed: the sequence is
    // the same on every platform.
    EXPECT_EQ(random.nextUInt32(), 3499211612u);

    const auto draw = [&random] {
        std::vector<long long> values;
        for (int i = 0; i < 50; ++i) {
            values.push_back(random.nextUInt32());
            values.push_back(random.nextInt(180, 359));
            // Scaled to a whole number so that float draws can be kept and compared in the same
            // list as the integers.
            values.push_back(static_cast<long long>(random.nextFloat01() * 1e7));
        }
        return values;
    };
    random.seed(42);
    const auto first = draw();
    random.seed(42);
    EXPECT_EQ(draw(), first);
    EXPECT_EQ(random.getSeed(), 42u);
    random.seed(43);
    EXPECT_NE(draw(), first);
}

TEST(RandomTest, IntegerRangesIncludeBothEndsAndNothingElse) {
    Random& random = Random::getInstance();
    random.seed(7);
    struct Case {
        int min, max;
    };
    for (const Case c : {Case{1, 3}, Case{0, 9}, Case{50, 69}, Case{-2, 2}, Case{5, 5}}) {
        std::set<int> seen;
        // The widest range has 20 values, so 2000 draws are ample to meet all of them, and the
        // fixed seed makes the outcome repeatable.
        for (int i = 0; i < 2000; ++i) {
            const int v = random.nextInt(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LE(v, c.max);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.max - c.min + 1));
    }
    // A reversed range gives its first argument.
    EXPECT_EQ(random.nextInt(10, 3), 10);
    const int wide = random.nextInt(INT_MIN, INT_MAX);  // the full span must not overflow
    EXPECT_GE(wide, INT_MIN);
}

TEST(RandomTest, FloatsStayInsideTheHalfOpenRange) {
    Random& random = Random::getInstance();
    random.seed(1);
    for (int i = 0; i < 5000; ++i) {
        const float unit = random.nextFloat01();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LT(unit, 1.0f);
        const float ranged = random.nextFloat(-3.0f, 5.0f);
        // Both ends are allowed here, unlike the strict upper limit above, because float scaling
        // can round a value up to the end itself.
        ASSERT_GE(ranged, -3.0f);
        ASSERT_LE(ranged, 5.0f);
    }
}

}  // namespace
