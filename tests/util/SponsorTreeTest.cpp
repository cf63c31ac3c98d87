// The downline walk: tree order with levels, siblings by number, and rings, self-sponsors and
// empty sponsors that end a branch instead of looping.
#include <gtest/gtest.h>

#include "util/SponsorTree.h"

using namespace tvx;

namespace {

struct TreeCase {
  const char* name;
  QVector<SponsorLink> links;
  QString root;
  QVector<TreeMember> expected;
};

class SponsorTreeTest : public ::testing::TestWithParam<TreeCase> {};

TEST_P(SponsorTreeTest, Downline) {
  const TreeCase& c = GetParam();
  EXPECT_EQ(downlineInTreeOrder(c.links, c.root), c.expected);
}

// A: B, C (C before D by number), B: E; E: F; C: "12" before "123" before "2"
const QVector<SponsorLink> kTree = {{"D", "A"}, {"C", "A"}, {"E", "B"}, {"B", "A"}, {"F", "E"},
                                    {"2", "C"}, {"123", "C"}, {"12", "C"}, {"A", ""}, {"X", "Y"}};

INSTANTIATE_TEST_SUITE_P(
    Cases, SponsorTreeTest,
    ::testing::Values(
        TreeCase{"SeveralLevels", kTree, "A",
                 {{"A", 0}, {"B", 1}, {"E", 2}, {"F", 3}, {"C", 1}, {"12", 2}, {"123", 2}, {"2", 2}, {"D", 1}}},
        TreeCase{"Subtree", kTree, "E", {{"E", 0}, {"F", 1}}},
        TreeCase{"NoDownline", kTree, "F", {{"F", 0}}},
        TreeCase{"UnknownRoot", kTree, "Q", {{"Q", 0}}},
        // the empty sponsor heads nothing: A has it, and so does nobody else
        TreeCase{"EmptySponsorIsNoRoot", kTree, "", {{"", 0}}},
        // a store carries itself as second number
        TreeCase{"SelfSponsor", {{"S", "S"}, {"T", "S"}}, "S", {{"S", 0}, {"T", 1}}},
        // A sponsors B, B sponsors C, C sponsors A: each once, from wherever the walk starts
        TreeCase{"Ring", {{"A", "C"}, {"B", "A"}, {"C", "B"}, {"D", "B"}}, "B",
                 {{"B", 0}, {"C", 1}, {"A", 2}, {"D", 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SponsorTreeDepth, ADeepChainIsWalkedWithoutRecursion) {
  QVector<SponsorLink> chain;
  for (int i = 1; i <= 200000; ++i) chain.append({QString::number(i), QString::number(i - 1)});
  const QVector<TreeMember> out = downlineInTreeOrder(chain, "0");
  ASSERT_EQ(out.size(), 200001);
  EXPECT_EQ(out.last(), (TreeMember{"200000", 200000}));
}

}  // namespace
