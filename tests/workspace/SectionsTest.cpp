/*
 * Follows location counters through the blocks of a control section and checks the addresses laid
 * out from them. Use stores the counter of the block being left and returns that of the block
 * being entered, so a caller has to carry the returned value on. AssignBlockAddresses takes the
 * counter of the block still open, closes it and places the blocks end to end in the order they
 * first appeared; BeginSection does the same for the section it ends.
 */
#include <gtest/gtest.h>

#include "Sections.h"

namespace {

// The blocks of the textbook's COPY with USE: the default block, CDATA and CBLKS, entered and left
// in the order the source does, lengths 66, B and 1000.
TEST(Sections, BlocksKeepTheirOwnCountersAndAreLaidOutInOrder) {
  ProgramLayout layout;
  ControlSection& s = layout.Current();
  s.Begin(0);
  std::uint32_t loc = 0x27;   // end of the main routine
  loc = s.Use("CDATA", loc);  // RETADR, LENGTH
  EXPECT_EQ(loc, 0u);
  // The counter passed in belongs to CDATA, which has grown to 6; CBLKS is new and starts at 0.
  loc = s.Use("CBLKS", loc + 6);  // BUFFER
  EXPECT_EQ(loc, 0u);
  loc = s.Use("", loc + 0x1000);  // back to the default block
  EXPECT_EQ(loc, 0x27u);
  loc = s.Use("CDATA", 0x4D);  // INPUT
  EXPECT_EQ(loc, 6u);
  loc = s.Use("", loc + 1);
  EXPECT_EQ(loc, 0x4Du);
  loc = s.Use("CDATA", 0x66);  // the literal pool
  EXPECT_EQ(loc, 7u);
  // CDATA is still open and ends at 7 + 4 = B. The blocks then start at 0, 66 and 66 + B = 71, and
  // the section ends at 71 + 1000 = 1071.
  s.AssignBlockAddresses(loc + 4);
  ASSERT_EQ(s.blocks.size(), 3u);
  EXPECT_EQ(s.FindBlock("CBLKS"), 2);
  // Absence is -1 because 0 is the default block's index.
  EXPECT_EQ(s.FindBlock("NONE"), -1);
  EXPECT_EQ(s.blocks[0].address, 0u);
  EXPECT_EQ(s.blocks[0].Length(), 0x66u);
  EXPECT_EQ(s.blocks[1].address, 0x66u);
  EXPECT_EQ(s.blocks[1].Length(), 0xBu);
  EXPECT_EQ(s.blocks[2].address, 0x71u);
  EXPECT_EQ(s.blocks[2].Length(), 0x1000u);
  EXPECT_EQ(s.Length(), 0x1071u);
  EXPECT_EQ(s.blocks[1].Locate(6), 0x6Cu);  // INPUT
  EXPECT_EQ(s.blocks[0].Locate(0x27), 0x27u);
  EXPECT_TRUE(layout.UsesBlocks());
  EXPECT_FALSE(layout.UsesSections());
}

TEST(Sections, TheDefaultBlockCountsFromStart) {
  ProgramLayout layout;
  ControlSection& s = layout.Current();
  s.Begin(0x1000);
  std::uint32_t loc = s.Use("DATA", 0x1010);
  loc = s.Use("", loc + 8);
  EXPECT_EQ(loc, 0x1010u);
  // The default block's counter starts at 1000, so its length is 1020 - 1000 = 20 and its
  // locations are addresses already. DATA counts from 0 and has its address added: 1020 + 4 =
  // 1024.
  s.AssignBlockAddresses(0x1020);
  EXPECT_EQ(s.blocks[0].address, 0x1000u);
  EXPECT_EQ(s.blocks[0].Length(), 0x20u);
  EXPECT_EQ(s.blocks[1].address, 0x1020u);
  EXPECT_EQ(s.blocks[1].Locate(4), 0x1024u);
  EXPECT_EQ(s.blocks[0].Locate(0x1004), 0x1004u);
  EXPECT_EQ(s.Length(), 0x28u);
}

TEST(Sections, WithoutUseThereIsOneBlockAndTheLengthIsTheCounter) {
  ProgramLayout layout;
  layout.Current().Begin(0x100);
  layout.Current().AssignBlockAddresses(0x180);
  EXPECT_FALSE(layout.UsesBlocks());
  EXPECT_EQ(layout.Current().Length(), 0x80u);
}

TEST(Sections, EachSectionStartsAtZeroWithItsOwnBlocksAndNames) {
  ProgramLayout layout;
  layout.Current().name = "COPY";
  // BUFFER is given twice and must be kept once, in its first place.
  for (const char* name : {"BUFFER", "BUFEND", "LENGTH", "BUFFER"}) layout.Current().AddDefined(name);
  for (const char* name : {"RDREC", "WRREC"}) layout.Current().AddReferenced(name);
  EXPECT_EQ(layout.Current().defined, (std::vector<std::string>{"BUFFER", "BUFEND", "LENGTH"}));
  layout.Current().Use("DATA", 0x10);
  // The 5 is the counter of DATA, the block open in the section that ends here.
  ControlSection& rdrec = layout.BeginSection("RDREC", 0x5);
  EXPECT_TRUE(layout.UsesSections());
  EXPECT_EQ(layout.sections[0].Length(), 0x15u);  // the default block's 10 and DATA's 5
  EXPECT_EQ(rdrec.name, "RDREC");
  EXPECT_EQ(rdrec.start, 0u);
  EXPECT_EQ(rdrec.blocks.size(), 1u);
  EXPECT_EQ(rdrec.FindBlock("DATA"), -1);
  EXPECT_TRUE(layout.sections[0].IsReferenced("RDREC"));
  EXPECT_TRUE(layout.sections[0].IsDefined("LENGTH"));
  EXPECT_FALSE(rdrec.IsReferenced("RDREC"));
  // This removes the second section, so rdrec must not be used after it.
  layout.Reset();
  EXPECT_EQ(layout.sections.size(), 1u);
  EXPECT_TRUE(layout.Current().name.empty());
}

}  // namespace
