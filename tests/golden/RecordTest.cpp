// The statement records of every golden program against the text the passes wrote: the listing
// rebuilt from the records is the listing, and the records' errors are the log's error lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Assembler.h"
#include "Fields.h"
#include "GoldenFiles.h"
#include "HexText.h"
#include "OpTableFile.h"
#include "OperandLexer.h"
#include "Texts.h"
#include "Workspace.h"
#include "optable/RecordingPlatform.h"

using namespace golden;

namespace {

std::string SourceLine(const Workspace& ws, const StatementRecord& r) {
  return std::string(ws.EditWindow.FullLine(static_cast<std::size_t>(r.line - 1)));
}

// A listing line from what the record holds: where the statement is, its source text and its code.
std::string ListingLineOf(const Workspace& ws, const StatementRecord& r) {
  std::string listed = RecordLocation(r);
  if (ws.Layout.UsesBlocks() && !listed.empty()) listed += " " + std::to_string(r.block);
  switch (r.kind) {
    case StatementKind::Blank: return "<blank lines are not listed>";
    case StatementKind::Comment: return "\t" + std::string(TrimText(SourceLine(ws, r)));
    case StatementKind::Literal:
      return listed + "\t* \t" + RecordOperand(ws, r) + "\t\t\t\t" + ws.LTtab.Cell(2, r.literalRow);
    case StatementKind::Instruction:
    case StatementKind::Directive: break;
  }
  const std::string operation = RecordOperation(ws, r), operand = RecordOperand(ws, r);
  if (r.kind == StatementKind::Directive && operation == "START") return "0000 \t" + SourceLine(ws, r);
  if (r.kind == StatementKind::Directive && operation == "END") return listed + "\t" + SourceLine(ws, r);
  const std::size_t tabs = operand.empty() ? 4 : operand.size() < 8 ? 3 : 2;
  return listed + "\t" + SourceLine(ws, r) + std::string(tabs, '\t') + std::string(ws.Records.ObjectCode(r));
}

std::string RebuiltListing(const Workspace& ws) {
  std::vector<std::string> lines(ws.ListWindow.Count(), "<no record lists this line>");
  for (const StatementRecord& r : ws.Records.statements) {
    if (r.listingLine < 0) continue;
    const auto at = static_cast<std::size_t>(r.listingLine);
    if (at >= lines.size()) return "a record names listing line " + std::to_string(at);
    lines[at] = ListingLineOf(ws, r);
  }
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

std::string Listing(const Workspace& ws) {
  std::string text;
  for (std::size_t i = 0; i < ws.ListWindow.Count(); ++i) text += std::string(ws.ListWindow.FullLine(i)) + "\n";
  return text;
}

// The log's error lines (the summary lines of pass 1 left out) and the same rebuilt from the records.
void ExpectErrorsAgree(const Workspace& ws, const std::string& program) {
  std::string logged, recorded;
  for (std::size_t i = 0; i < ws.MessageWindow.Count(); ++i) {
    const std::string line(ws.MessageWindow.FullLine(i));
    if (line.rfind(std::string(Txt::ErrorPrefix), 0) == 0 &&
        line.find(std::string(Txt::LineSuffix)) != std::string::npos)
      logged += line + "\n";
  }
  for (const RecordedError& e : ws.Records.errors) {
    // The record's line number and the place of its text rebuild the log line it names.
    const std::string text(RecordedErrorText(ws, e));
    const std::string line = std::string(Txt::ErrorPrefix) + ToDecText(e.line) + std::string(Txt::LineSuffix) + text;
    ASSERT_GE(e.logLine, 0) << program << ": " << text;
    EXPECT_EQ(Cp949ToUtf8(std::string(ws.MessageWindow.FullLine(static_cast<std::size_t>(e.logLine)))), Cp949ToUtf8(line))
        << program;
    EXPECT_EQ(ws.Records.ErrorAtLogLine(static_cast<std::size_t>(e.logLine)), &e) << program << ": " << text;
    recorded += line + "\n";
    // An error tied to a statement names that statement's line.
    if (e.record >= 0) {
      EXPECT_EQ(ws.Records.statements[static_cast<std::size_t>(e.record)].line, e.line) << program << ": " << text;
    }
  }
  EXPECT_EQ(Cp949ToUtf8(recorded), Cp949ToUtf8(logged)) << program;
}

// A workspace with the examples' operation table, for the tests of this file.
template <class Base>
class WithExampleTable : public Base {
 protected:
  void SetUp() override {
    std::string optable;
    ASSERT_TRUE(ReadBytes(ExampleDir() + "/OPTABLE.tab", optable));
    PrepareWorkspace(ws);
    DecodeOpTable(optable, ws.OPtab);
  }
  RecordingPlatform platform;
  Workspace ws{platform};
};

class GoldenRecord : public WithExampleTable<::testing::TestWithParam<const char*>> {};
class StatementRecords : public WithExampleTable<::testing::Test> {};

TEST_P(GoldenRecord, ListingAndErrorsRebuiltFromTheRecordsAreTheTextOnes) {
  const std::string program = GetParam();
  std::string source;
  ASSERT_TRUE(ReadBytes(ExampleDir() + "/" + program + ".sxe", source));
  ws.EditWindow.SetText(source);

  AssemblePass1(ws);
  ExpectErrorsAgree(ws, program);
  // Every source line pass 1 read has its record, in order.
  std::int32_t previous = 0;
  for (const StatementRecord& r : ws.Records.statements) {
    EXPECT_GE(r.line, previous) << program;
    previous = r.line;
  }
  if (!ws.Pass1Ok) return;
  AssemblePass2(ws);
  ExpectErrorsAgree(ws, program);
  const std::string rebuilt = RebuiltListing(ws), listing = Listing(ws);
  EXPECT_TRUE(rebuilt == listing) << program << ":\n" << FirstDifference(Cp949ToUtf8(listing), Cp949ToUtf8(rebuilt));
}

// What the records of the literal COPY say of a few statements, one of each kind of decision.
struct RecordCase {
  std::int32_t line;
  StatementKind kind;
  int format;
  const char* location;
  const char* code;
  Placement placement;
  std::uint8_t refused;
  int modRows;
};

TEST_F(StatementRecords, KeepHowEachStatementOfCopyWasMade) {
  std::string source;
  ASSERT_TRUE(ReadBytes(ExampleDir() + "/copylit.sxe", source));
  ws.EditWindow.SetText(source);
  AssemblePass1(ws);
  AssemblePass2(ws);
  ASSERT_EQ(ws.ErrorCount, 0);

  constexpr std::uint8_t kPc = PlacementBit(Placement::PcRelative);
  const RecordCase cases[] = {
      {2, StatementKind::Instruction, 3, "0000", "17202D", Placement::PcRelative, 0, 0},
      {4, StatementKind::Directive, 0, "", "", Placement::None, 0, 0},
      {5, StatementKind::Instruction, 4, "0006", "4B101036", Placement::Extended, 0, 1},
      {7, StatementKind::Instruction, 3, "000D", "290000", Placement::Value, 0, 0},
      {16, StatementKind::Instruction, 3, "002A", "3E2003", Placement::PcRelative, 0, 0},
      {20, StatementKind::Directive, 0, "0036", "", Placement::None, 0, 0},
      {24, StatementKind::Comment, 0, "", "", Placement::None, 0, 0},
      {33, StatementKind::Instruction, 2, "1049", "A004", Placement::None, 0, 0},
      {35, StatementKind::Instruction, 3, "104E", "57C003", Placement::BaseRelative, kPc, 0},
  };
  for (const RecordCase& c : cases) {
    const StatementRecord* r = ws.Records.OfLine(c.line);
    ASSERT_NE(r, nullptr) << c.line;
    EXPECT_EQ(r->kind, c.kind) << c.line;
    EXPECT_EQ(r->format, c.format) << c.line;
    EXPECT_EQ(RecordLocation(*r), c.location) << c.line;
    EXPECT_EQ(ws.Records.ObjectCode(*r), c.code) << c.line;
    EXPECT_EQ(r->decision.placement, c.placement) << c.line;
    EXPECT_EQ(r->decision.refused, c.refused) << c.line;
    EXPECT_EQ(r->modEnd - r->modFirst, c.modRows) << c.line;
  }
  // Pass 2 gives each statement its address; END has none of its own (its pool lines have).
  EXPECT_EQ(ws.Records.OfLine(35)->address, 0x104E);
  const StatementRecord* end = ws.Records.OfLine(53);
  ASSERT_EQ(RecordOperation(ws, *end), "END");
  EXPECT_EQ(end->address, -1);
  EXPECT_EQ(end[1].kind, StatementKind::Literal);
  EXPECT_EQ(end[1].address, 0x1076);
  EXPECT_EQ(end[1].listingLine, end->listingLine + 1);
  // STCH BUFFER,X: the PC of the next instruction was too far; the base LENGTH set reached it.
  const AddressDecision& stch = ws.Records.OfLine(35)->decision;
  EXPECT_EQ(stch.flags, 0x3C);
  EXPECT_EQ(stch.target, 0x36);
  EXPECT_EQ(stch.pc, 0x1051);
  EXPECT_EQ(stch.base, 0x33);
  // LDA =C'EOF' uses the literal LTORG placed on line 17, behind LTORG's own record.
  const StatementRecord* lda = ws.Records.OfLine(11);
  ASSERT_NE(lda->literalRow, 0);
  const StatementRecord* ltorg = ws.Records.OfLine(17);
  ASSERT_EQ(ltorg->kind, StatementKind::Directive);
  const StatementRecord& pooled = *(ltorg + 1);
  EXPECT_EQ(pooled.kind, StatementKind::Literal);
  EXPECT_EQ(pooled.literalRow, lda->literalRow);
  EXPECT_EQ(RecordLocation(pooled), "002D");
  EXPECT_EQ(ws.Records.ObjectCode(pooled), "454F46");
  EXPECT_EQ(pooled.interLine, ltorg->interLine + 1);
}

// The fields are found in their line however they are written: small letters, an operand that
// begins with the operation's name, a comment behind it, control bytes between the fields.
TEST_F(StatementRecords, FieldsAsReadFromTheirLine) {
  // Line 5: control bytes trimmed away around the fields do not hide them.
  ws.EditWindow.SetText(
      "p start 0\n  lda   LDAVAL  . lda LDA\nLDAVAL\tword\t1\n\t+jsub p\n\fLDAVB \f WORD\t\f2 \v\n end p\n");
  AssemblePass1(ws);
  ASSERT_TRUE(ws.Pass1Ok);
  struct Fields {
    std::int32_t line;
    const char *label, *operation, *operand;
  };
  const Fields cases[] = {{1, "p", "START", "0"}, {2, "", "LDA", "LDAVAL"},  {3, "LDAVAL", "WORD", "1"},
                          {4, "", "+JSUB", "p"},  {5, "LDAVB", "WORD", "2"}, {6, "", "END", "p"}};
  for (const Fields& c : cases) {
    const StatementRecord* r = ws.Records.OfLine(c.line);
    ASSERT_NE(r, nullptr) << c.line;
    EXPECT_EQ(RecordLabel(ws, *r), c.label) << c.line;
    EXPECT_EQ(RecordOperation(ws, *r), c.operation) << c.line;
    EXPECT_EQ(RecordOperand(ws, *r), c.operand) << c.line;
  }
}

// Pass 1 refuses a spoiled operand by what the splitter's walk of the grammar found; a second walk
// of the operand alone must say the same, for every statement of every example and seed source,
// and for every text after each of a line's first fields.
TEST_F(StatementRecords, TheSplitterKnowsASpoiledOperandAsASecondWalkDoes) {
  std::vector<std::filesystem::path> sources;
  for (const char* dir : {"/examples", "/fuzz/corpus/source", "/fuzz/corpus/records", "/fuzz/corpus/sicasm"})
    for (const auto& entry : std::filesystem::directory_iterator(std::string(SICXE_SOURCE_DIR) + dir))
      if (entry.path().extension() == ".sxe") sources.push_back(entry.path());
  ASSERT_GE(sources.size(), 9u);
  int statements = 0;
  for (const auto& path : sources) {
    std::string bytes;
    ASSERT_TRUE(ReadBytes(path.string(), bytes));
    ws.EditWindow.SetText(bytes);
    for (std::size_t i = 0; i < ws.EditWindow.Count(); ++i) {
      const std::string_view raw = ws.EditWindow.Line(i);
      const std::string_view t = TrimText(raw);
      if (t.empty() || t[0] == '.') continue;
      FieldsFound found;
      SplitFields(ws, t, IsIndented(raw), found);
      ++statements;
      EXPECT_EQ(found.spoiled, IsSpoiledOperand(ws.CurOperand)) << path.filename() << " line " << i + 1;
      std::string_view rest = t;
      for (int field = 0; field < 3 && !rest.empty(); ++field) {
        rest = TrimText(rest.substr(static_cast<std::size_t>(FieldEnd(rest)) - 1));
        const OperandSpan span = ScanOperand(rest, OperandShape::Grammar);
        EXPECT_EQ(span.spoiled, IsSpoiledOperand(span.operand)) << path.filename() << " line " << i + 1;
      }
    }
  }
  EXPECT_GT(statements, 300);
}

INSTANTIATE_TEST_SUITE_P(Examples, GoldenRecord,
                         ::testing::Values("copy", "copylit", "sumtab", "noend", "errors", "pass2err", "sic", "blocks",
                                           "sections"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
