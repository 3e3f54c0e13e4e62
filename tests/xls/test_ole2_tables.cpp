// The allocation tables as units of their own: chains followed and checked.
#include <gtest/gtest.h>

#include "XlsTestHelpers.h"
#include "xls/vavUOle2FAT.h"

using namespace xlstest;

namespace {

TEST(Ole2Tables, ChainsAreFollowedAndChecked) {
  TOle2FAT fat;
  // Entry 2 holds the end mark -2, and entry 3 leads back into 0's chain, so a walk from 4 runs 4,
  // 3, 0, 1, 2.
  fat.Entries = {1, 2, -2, 0, 3};  // 0 -> 1 -> 2 -> end; 4 -> 3 -> 0 -> ...
  EXPECT_EQ(fat.FollowChain(0, 0, true, 5), (std::vector<Integer>{0, 1, 2}));
  EXPECT_EQ(fat.FollowChain(4, 3, false, 5), (std::vector<Integer>{4, 3, 0}));
  EXPECT_EQ(fat.FollowChain(4, 0, true, 5), (std::vector<Integer>{4, 3, 0, 1, 2}));
  // The same five-sector walk is refused when the last argument allows only four.
  EXPECT_EQ(MessageOf([&] { fat.FollowChain(4, 0, true, 4); }), "Error reading Excel records. File invalid");
  EXPECT_EQ(MessageOf([&] { fat.FollowChain(0, 6, false, 5); }), "Error reading Excel records. File invalid");
  fat.Entries = {1, 0};  // a cycle
  // With no end mark the walk would go 0, 1, 0 forever, so it must be refused.
  EXPECT_EQ(MessageOf([&] { fat.FollowChain(0, 0, true, 2); }), "Error reading Excel records. File invalid");

  TOle2MiniFAT mini;
  mini.Entries = {2, -2, 1};
  // The mini table chains 0 -> 2 -> 1, with the end mark at entry 1.
  EXPECT_EQ(mini.FollowChain(0, 3, 3), (std::vector<Integer>{0, 2, 1}));
  EXPECT_EQ(MessageOf([&] { mini.FollowChain(0, 3, 2); }), "Error reading Excel records. File invalid");
}

}  // namespace
