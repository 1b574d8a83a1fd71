// File slots: choosing, reusing, releasing and reporting the input and
// output files of the layer (sequential kinds).
#include "results/results_test_support.h"

namespace {

using namespace resultstest;

class Slots : public LayerTest {
 protected:
  static int choose(int& in, std::string_view kin, int& out, std::string_view kout, int print = 0) {
    int ierr = -1;
    SRES73(in, kin, out, kout, print, ierr);
    return ierr;
  }
  static int used() {
    int n = 0;
    for (int s = 0; s < results::kSlots; ++s) n += results::st().slotFile[s] != 0 ? 1 : 0;
    return n;
  }
};

TEST_F(Slots, DefineReuseAndRelease) {
  int in = 31, out = 32;
  EXPECT_EQ(choose(in, "FORMATTED", out, "UNFORMATTED"), 0);
  const results::ResultsFileState& r = results::st();
  EXPECT_EQ(r.inputSlot, 1);
  EXPECT_EQ(r.outputSlot, 2);
  EXPECT_EQ(r.recordSize[1], 1024);  // an unformatted output slot
  // The same files again take no new slot.
  EXPECT_EQ(choose(in, "FORMATTED", out, "UNFORMATTED"), 0);
  EXPECT_EQ(used(), 2);
  // "CURRENT" reports, "DEFAULT" leaves.
  int a = 0, b = 0;
  EXPECT_EQ(choose(a, "CURRENT", b, "CURRENT"), 0);
  EXPECT_EQ(a, 31);
  EXPECT_EQ(b, 32);
  // A negative unit releases the slot of that file; again: nothing.
  a = -31;
  b = 0;
  EXPECT_EQ(choose(a, "FORMATTED", b, "DEFAULT"), 0);
  EXPECT_EQ(r.inputSlot, 0);
  EXPECT_EQ(used(), 1);
  EXPECT_EQ(choose(a, "FORMATTED", b, "DEFAULT"), 0);
  EXPECT_EQ(used(), 1);
  // The freed slot is the first free one for the next definition.
  a = 33;
  EXPECT_EQ(choose(a, "FORMATTED", b, "DEFAULT"), 0);
  EXPECT_EQ(r.inputSlot, 1);
  // Any other word frees the side's slot (its number stays).
  EXPECT_EQ(choose(a, "DEFAULT", b, "NONE"), 0);
  EXPECT_EQ(r.outputSlot, 2);
  EXPECT_EQ(r.slotFile[1], 0);
  EXPECT_TRUE(is_blank(r.slotKind[1].view()));
}

TEST_F(Slots, SameFileOnBothSidesTakesOneSlot) {
  int in = 40, out = 40;
  EXPECT_EQ(choose(in, "FORMATTED", out, "FORMATTED"), 0);
  EXPECT_EQ(results::st().inputSlot, 1);
  EXPECT_EQ(results::st().outputSlot, 1);
  EXPECT_EQ(used(), 1);
}

TEST_F(Slots, NoFreeSlotLeft) {
  for (int u = 1; u <= 10; ++u) {
    int in = 40 + u, out = 0;
    // The tenth takes the last slot; "DEFAULT" on the output side then finds
    // no free slot.
    ASSERT_EQ(choose(in, "FORMATTED", out, "DEFAULT"), u < 10 ? 0 : 7399);
  }
  EXPECT_EQ(results::st().inputSlot, 10);
  messages();
  int in = 70, out = 41;
  EXPECT_EQ(choose(in, "FORMATTED", out, "FORMATTED", 1), 7399);
  EXPECT_EQ(results::st().inputSlot, 10);  // as it was
  // "DEFAULT" and "CURRENT" find no free slot either, and the output side is
  // not looked at; no message.
  EXPECT_EQ(choose(in, "DEFAULT", out, "FORMATTED"), 7399);
  EXPECT_EQ(choose(in, "CURRENT", out, "FORMATTED"), 7399);
  EXPECT_EQ(results::st().outputSlot, 0);
  EXPECT_TRUE(messages().empty());
  // A defined file is still found (and "DEFAULT" on the output side again
  // finds no free slot).
  in = 45;
  EXPECT_EQ(choose(in, "FORMATTED", out, "DEFAULT"), 7399);
  EXPECT_EQ(results::st().inputSlot, 5);
}

TEST_F(Slots, Messages) {
  int in = 7, out = 8;
  EXPECT_EQ(choose(in, "FORMATTED", out, "UNFORMATTED", 3), 0);
  EXPECT_EQ(messages(), (std::vector<std::string>{
                            "     Maintenance file on unit  66 Printswitch   3",
                            "     Input  result file is FORMATTED Logical unit   7",
                            "     Output result file is UNFORMATTED Logical unit   8",
                            "     Input  result file is FORMATTED Logical unit   7",
                            "     Output result file is UNFORMATTED Logical unit   8",
                        }));
  // The print switch is that of the last call: 0 writes nothing.
  in = 9;
  EXPECT_EQ(choose(in, "FORMATTED", out, "DEFAULT", 0), 0);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(results::st().printSwitch, 0);
}

}  // namespace
