// The passes taken statement by statement: stepping every golden program to the end gives what
// the whole pass gives, and each moment on the way shows what the pass had made by then.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Assembler.h"
#include "GoldenFiles.h"
#include "GoldenProducts.h"
#include "OpTableFile.h"
#include "PassStepper.h"
#include "Workspace.h"
#include "optable/RecordingPlatform.h"

using namespace golden;

namespace {

// Assembles the same example source twice, once with the whole-pass functions and once through a
// PassStepper, and compares what the two workspaces hold. The fixture fills both workspaces alike;
// pass 2 is compared when pass 1 has ended without errors. At the end of a pass the contents are
// flattened to text, while checks between steps read the stepper's current moment together with
// the records, symbol table and windows filled so far. The last two tests use a single workspace,
// for running to a given line and for a refused start.
std::string Products(const Workspace& ws) {
  std::ostringstream out;
  out << WorkspaceText(ws) << "records=" << ws.Records.statements.size() << " errors=" << ws.Records.errors.size()
      << '\n';
  for (const StatementRecord& r : ws.Records.statements)
    out << r.line << ' ' << r.interLine << ' ' << r.listingLine << ' ' << r.address << ' ' << ws.Records.ObjectCode(r) << '\n';
  return out.str();
}

// The strings are copies, so a list taken at one moment stays as it was when the buffer changes
// later.
std::vector<std::string> Lines(const TextBuffer& buffer) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < buffer.Count(); ++i) lines.emplace_back(buffer.FullLine(i));
  return lines;
}

// The size test comes first because std::equal with three iterators would read past the end of a
// shorter whole. An empty part counts as a prefix, which covers moments before a line is written.
bool IsPrefix(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
  return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

class Stepping : public ::testing::TestWithParam<const char*> {
 protected:
  // Declared before the workspaces: members are initialised in declaration order, and both
  // workspaces take the platform in their initialisers.
  RecordingPlatform platform;
  Workspace whole{platform};
  Workspace stepped{platform};

  void SetUp() override {
    std::string source, optable;
    // A fatal failure in SetUp keeps the test body from running on a missing source.
    ASSERT_TRUE(ReadBytes(ExampleDir() + "/" + std::string(GetParam()) + ".sxe", source));
    ASSERT_TRUE(ReadBytes(ExampleDir() + "/OPTABLE.tab", optable));
    for (Workspace* ws : {&whole, &stepped}) {
      PrepareWorkspace(*ws);
      ws->Monitoring = true;
      DecodeOpTable(optable, ws->OPtab);
      ws->EditWindow.SetText(source);
    }
  }
};

TEST_P(Stepping, ToTheEndGivesTheWholePassesProducts) {
  AssemblePass1(whole);
  // Saved as text now, because pass 2 below works on the same workspace.
  const std::string afterPass1 = Products(whole);
  PassStepper pass1(stepped, 1);
  ASSERT_TRUE(pass1.Start());
  EXPECT_EQ(pass1.Moment(), 0);
  while (!pass1.Finished()) pass1.Step();
  EXPECT_EQ(Products(stepped), afterPass1);
  if (!whole.Pass1Ok) return;

  AssemblePass2(whole);
  const std::string afterPass2 = Products(whole);
  PassStepper pass2(stepped, 2);
  ASSERT_TRUE(pass2.Start());
  while (!pass2.Finished()) pass2.Step();
  EXPECT_EQ(Products(stepped), afterPass2);
}

// Each symbol enters the table at the statement that defines it, under that statement's label.
TEST_P(Stepping, Pass1AddsEachSymbolAtItsStatement) {
  AssemblePass1(whole);
  PassStepper pass1(stepped, 1);
  ASSERT_TRUE(pass1.Start());
  int added = 0;
  // The body sees the moments after a step that did not finish the pass; the finishing step is
  // left out, as it need not stand on a statement.
  for (pass1.Step(); !pass1.Finished(); pass1.Step()) {
    const PassStepping& at = pass1.At();
    ASSERT_GE(at.record, 0) << "moment " << pass1.Moment();
    const StatementRecord& r = stepped.Records.statements[static_cast<std::size_t>(at.record)];
    EXPECT_EQ(r.line, at.lines.back());
    // Rows from symBefore up to SymCount are the ones this step added: with 3 before and 4 now,
    // row 3 is checked and counted.
    for (int row = at.symBefore; row < stepped.SymCount; ++row, ++added) {
      EXPECT_EQ(stepped.SYMtab.Cell(0, row), RecordLabel(stepped, r)) << "line " << r.line;
      EXPECT_EQ(whole.SYMtab.Cell(0, row), stepped.SYMtab.Cell(0, row)) << "line " << r.line;
    }
  }
  // Catches a symbol that entered outside the moments examined above, which the row checks alone
  // would miss.
  EXPECT_EQ(added, whole.SymCount - kFirstLabelRow);
}

// At every moment of pass 2 the listing and the records written are the whole pass's first lines,
// and the text record being gathered is the beginning of the one the program gets.
TEST_P(Stepping, Pass2ShowsEachStatementsCodeAsItIsMade) {
  AssemblePass1(whole);
  if (!whole.Pass1Ok) GTEST_SKIP() << "pass 2 refuses a program with errors";
  AssemblePass2(whole);
  const std::vector<std::string> listing = Lines(whole.ListWindow), object = Lines(whole.ObjectWindow);
  // Pass 1 runs whole here too, so a difference found below comes from stepping pass 2.
  AssemblePass1(stepped);
  PassStepper pass2(stepped, 2);
  ASSERT_TRUE(pass2.Start());
  for (pass2.Step(); !pass2.Finished(); pass2.Step()) {
    const PassStepping& at = pass2.At();
    EXPECT_TRUE(IsPrefix(Lines(stepped.ListWindow), listing)) << "moment " << pass2.Moment();
    EXPECT_TRUE(IsPrefix(Lines(stepped.ObjectWindow), object)) << "moment " << pass2.Moment();
    ASSERT_GE(at.record, 0);
    const StatementRecord& r = stepped.Records.statements[static_cast<std::size_t>(at.record)];
    if (r.HasObjectCode()) {
      const std::string_view code = stepped.Records.ObjectCode(r);
      // listingLine counts from zero, so the statement's line is the newest one: index 4 when the
      // listing has five lines.
      EXPECT_EQ(r.listingLine + 1, static_cast<std::int32_t>(stepped.ListWindow.Count())) << "line " << r.line;
      // Must hold before the subtraction below, which is unsigned and would wrap if the gathered
      // code were shorter.
      ASSERT_GE(at.textCode.size(), code.size());
      // The statement's code is the tail of the gathered text: 1720274B100000 less the 8 digits of
      // 4B100000 leaves position 6, where that code begins.
      EXPECT_EQ(std::string_view(at.textCode).substr(at.textCode.size() - code.size()), code) << "line " << r.line;
    }
    if (at.textCode.empty()) continue;
    // Pads the start address to six digits, so 1E gives T00001E; textStart must not be longer than
    // six characters.
    const std::string head = "T" + std::string(6 - at.textStart.size(), '0') + at.textStart;
    bool found = false;
    // The two characters after the head are the record's length, which covers the finished record
    // and so cannot be matched against a partial one.
    for (const std::string& record : object)
      if (record.starts_with(head) && record.substr(head.size() + 2).starts_with(at.textCode)) found = true;
    EXPECT_TRUE(found) << "line " << r.line << ": " << head << " " << at.textCode;
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, Stepping,
                         ::testing::Values("copy", "copylit", "sumtab", "noend", "errors", "pass2err", "sic", "blocks",
                                           "sections"),
                         [](const auto& info) { return std::string(info.param); });

// Run to a line: the statement on it is the one just taken.
TEST(SteppingCopy, RunsToTheLineAsked) {
  RecordingPlatform platform;
  Workspace ws{platform};
  std::string source, optable;
  ASSERT_TRUE(ReadBytes(ExampleDir() + "/copy.sxe", source));
  ASSERT_TRUE(ReadBytes(ExampleDir() + "/OPTABLE.tab", optable));
  PrepareWorkspace(ws);
  DecodeOpTable(optable, ws.OPtab);
  ws.EditWindow.SetText(source);
  // Gives pass 2 its clean pass 1; the loop's first round then steps pass 1 again over the same
  // workspace.
  AssemblePass1(ws);
  for (int pass : {1, 2}) {
    PassStepper stepper(ws, pass);
    ASSERT_TRUE(stepper.Start());
    for (std::int32_t line : {5, 20, 12}) {
      stepper.RunToLine(line);
      ASSERT_GE(stepper.At().record, 0);
      EXPECT_EQ(ws.Records.statements[static_cast<std::size_t>(stepper.At().record)].line, line) << pass;
    }
    stepper.RunToEnd();
    EXPECT_TRUE(stepper.Finished());
    EXPECT_TRUE(ws.Pass1Ok);
  }
}

// Pass 2 before a clean pass 1 is refused as the whole pass refuses it.
TEST(SteppingErrors, Pass2NeedsACleanPass1) {
  RecordingPlatform platform;
  Workspace ws{platform};
  std::string source, optable;
  ASSERT_TRUE(ReadBytes(ExampleDir() + "/errors.sxe", source));
  ASSERT_TRUE(ReadBytes(ExampleDir() + "/OPTABLE.tab", optable));
  PrepareWorkspace(ws);
  DecodeOpTable(optable, ws.OPtab);
  ws.EditWindow.SetText(source);
  AssemblePass1(ws);
  PassStepper stepper(ws, 2);
  EXPECT_FALSE(stepper.Start());
  // The one box is the refusal; pass 1 itself, run on the same platform, has opened none.
  ASSERT_EQ(platform.boxes.size(), 1u);
  // Checked while the stepper still exists: a refused start leaves the workspace unattached to it.
  EXPECT_EQ(ws.Stepping, nullptr);
}

}  // namespace
