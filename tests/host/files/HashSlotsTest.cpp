#include "files/HashSlots.h"

#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>

using host::files::HashSlots;

namespace {

// Every value the model holds under each hash, as the table should give it.
std::set<std::uint32_t> valuesUnder(const HashSlots& table, std::uint32_t hash) {
    std::set<std::uint32_t> seen;
    table.find(hash, [&](std::uint32_t value) {
        seen.insert(value);
        return false;
    });
    return seen;
}

} // namespace

// Few hashes for many values make long runs of neighbouring slots that wrap
// around the table's end, where a removal that leaves a hole, or moves a
// value in front of its own slot, loses values for later look-ups.
TEST(HashSlotsTest, RemovalsInLongRunsKeepEveryOtherValueReachable) {
    struct Case {
        const char* name;
        std::uint32_t hashes; // distinct hashes the values are spread over
    } cases[] = {{"one hash", 1}, {"seven hashes", 7}, {"spread", 1u << 30}};
    for (const Case& c : cases) {
        HashSlots table;
        std::multimap<std::uint32_t, std::uint32_t> model;
        std::mt19937 random(12345);
        std::uint32_t next = 1;
        for (int step = 0; step < 4000; ++step) {
            const int what = int(random() % 10);
            if (what < 6 || model.empty()) {
                const std::uint32_t hash = std::uint32_t(random() % c.hashes) * 2654435761u;
                table.insert(hash, next);
                model.emplace(hash, next++);
            } else {
                auto it = model.begin();
                std::advance(it, random() % model.size());
                if (what < 9) {
                    ASSERT_TRUE(table.erase(it->first, it->second)) << c.name;
                    model.erase(it);
                } else {
                    ASSERT_TRUE(table.replace(it->first, it->second, next)) << c.name;
                    it->second = next++;
                }
            }
            ASSERT_EQ(table.size(), model.size()) << c.name;
        }
        for (auto it = model.begin(); it != model.end();) {
            const auto [first, last] = model.equal_range(it->first);
            std::set<std::uint32_t> expected;
            for (auto v = first; v != last; ++v)
                expected.insert(v->second);
            EXPECT_EQ(valuesUnder(table, it->first), expected) << c.name;
            it = last;
        }
        std::size_t visited = 0;
        table.forEach([&](std::uint32_t, std::uint32_t) { ++visited; });
        EXPECT_EQ(visited, model.size()) << c.name;
    }
}

TEST(HashSlotsTest, MissingValuesAreNotFoundNorErased) {
    HashSlots table;
    EXPECT_EQ(table.find(5, [](std::uint32_t) { return true; }), 0u);
    EXPECT_FALSE(table.erase(5, 1));
    table.insert(5, 1);
    EXPECT_FALSE(table.erase(5, 2));
    EXPECT_FALSE(table.erase(6, 1));
    EXPECT_FALSE(table.replace(5, 2, 3));
    EXPECT_EQ(table.find(5, [](std::uint32_t value) { return value == 1; }), 1u);
    EXPECT_EQ(table.find(5, [](std::uint32_t) { return false; }), 0u);
    table.clear();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.find(5, [](std::uint32_t) { return true; }), 0u);
}
