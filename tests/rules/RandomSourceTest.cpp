// The rules' own mapping from raw draws to integers: pinned to the desktop's draws, the same in every
// standard library.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "rules/Random.h"

namespace hr::rules {
namespace {

struct Span {
    int a, b;
};
const std::vector<Span> kSpans = {{0, 1},  {0, 2},  {1, 3}, {1, 2},
                                  {0, 24}, {-5, 5}, {0, 0}, {INT32_MIN, INT32_MAX}};

TEST(RandomSource, SeededDrawsArePinned) {
    // What libstdc++'s uniform_int_distribution over mt19937_64 gave for seed 2026; a build with
    // another standard library must give the same.
    RandomSource random(2026);
    std::vector<int> drawn;
    for (const Span& span : kSpans) drawn.push_back(random.Range(span.a, span.b));
    EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2, 2, 6, 2, 0, 1824696154}));
}

#ifdef __GLIBCXX__
TEST(RandomSource, MatchesLibstdcxxDistributionOverManyDraws) {
    // Small ranges reject rarely; the huge ones make rejections common, so both paths are compared.
    const std::vector<Span> spans = {{0, 1},
                                     {1, 3},
                                     {0, 6},
                                     {3, 3},
                                     {-7, 9},
                                     {0, 2000000000},
                                     {INT32_MIN, INT32_MAX},
                                     {0, (1 << 30) + 12345}};
    for (std::uint64_t seed : {0ull, 1ull, 2026ull, 0xdeadbeefcafef00dull}) {
        RandomSource ours(seed);
        std::mt19937_64 engine(seed);
        for (int i = 0; i < 20000; ++i) {
            const Span& span = spans[static_cast<size_t>(i) % spans.size()];
            std::uniform_int_distribution<int> d(span.a, span.b);
            ASSERT_EQ(ours.Range(span.a, span.b), d(engine)) << "seed " << seed << " draw " << i;
        }
    }
}
#endif

TEST(RandomSource, EmptyRangeDrawsNothingAndSingleValueDrawsOnce) {
    RandomSource a(7), b(7);
    EXPECT_EQ(a.Range(4, 3), 4);  // b < a: no draw
    EXPECT_EQ(a.Next(), b.Next());
    EXPECT_EQ(a.Range(5, 5), 5);  // one value still takes a draw, as the scene's stream does
    b.Next();
    EXPECT_EQ(a.Next(), b.Next());
}

}  // namespace
}  // namespace hr::rules
