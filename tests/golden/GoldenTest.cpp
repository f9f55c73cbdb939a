// Whole programs through both passes: every buffer, table and the program's numbers after pass 1
// and after pass 2, byte for byte, against the expected files in tests/golden/<program>/.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Assembler.h"
#include "GoldenFiles.h"
#include "GoldenProducts.h"
#include "OpTableFile.h"
#include "Workspace.h"
#include "assembler/RecordProperty.h"
#include "optable/RecordingPlatform.h"

using namespace golden;

namespace {

// The workspace as the expected files hold it: one text per product, converted to UTF-8.
struct Snapshot {
  std::vector<std::pair<std::string, std::string>> products;
};

Snapshot Take(const Workspace& ws) {
  std::ostringstream state;
  state << "StartAddr=" << ws.StartAddr << "\nProgLength=" << ws.ProgLength << "\nErrorCount=" << ws.ErrorCount
        << "\nPass1Ok=" << (ws.Pass1Ok ? 1 : 0) << '\n';
  Snapshot s;
  s.products = {
      {"InterWindow", BufferText(ws.InterWindow)},
      {"LocSpace", BufferText(ws.LocSpace)},
      {"ListWindow", BufferText(ws.ListWindow)},
      {"ObjectWindow", BufferText(ws.ObjectWindow)},
      {"MessageWindow", BufferText(ws.MessageWindow)},
      {"Memo2", BufferText(ws.Memo2)},
      {"SYMtab", TableText(ws.SYMtab)},
      {"LTtab", TableText(ws.LTtab)},
      {"MRtab", TableText(ws.MRtab)},
      {"State", state.str()},
  };
  for (auto& [name, text] : s.products) text = Cp949ToUtf8(text);
  return s;
}

void ExpectMatches(const Snapshot& actual, const std::string& program, const std::string& pass) {
  for (const auto& [name, text] : actual.products) {
    const std::string path = GoldenDir() + "/" + program + "/" + pass + "/" + name + ".txt";
    std::string expected;
    ASSERT_TRUE(ReadBytes(path, expected)) << "missing expected file " << path;
    EXPECT_TRUE(text == expected) << program << " after " << pass << ", " << name << ":\n"
                                  << FirstDifference(expected, text);
  }
}

class GoldenProgram : public ::testing::TestWithParam<const char*> {};

TEST_P(GoldenProgram, EveryProductOfBothPassesIsAsExpected) {
  const std::string program = GetParam();
  std::string source, optable;
  ASSERT_TRUE(ReadBytes(ExampleDir() + "/" + program + ".sxe", source));
  ASSERT_TRUE(ReadBytes(ExampleDir() + "/OPTABLE.tab", optable));

  RecordingPlatform platform;
  Workspace ws(platform);
  PrepareWorkspace(ws);
  ws.Monitoring = true;  // the expected files hold the window's monitoring log
  DecodeOpTable(optable, ws.OPtab);
  ws.EditWindow.SetText(source);

  AssemblePass1(ws);
  const Snapshot afterPass1 = Take(ws);
  ExpectMatches(afterPass1, program, "pass1");

  // A clean program has expected files for pass 2; a program with errors has none, and pass 2
  // refuses to run for it.
  const bool hasPass2 = FileExists(GoldenDir() + "/" + program + "/pass2/State.txt");
  ASSERT_EQ(ws.Pass1Ok, hasPass2) << program;
  AssemblePass2(ws);
  if (hasPass2) {
    EXPECT_TRUE(platform.boxes.empty());
    ExpectMatches(Take(ws), program, "pass2");
    // The listing's locations are the records' addresses only without blocks and sections; the
    // programs with them are held to the book's records (TextbookTest) instead.
    if (!ws.Layout.structured) {
      EXPECT_EQ(TextRecordFault(ws), "") << program;
    }
  } else {
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(Cp949ToUtf8(platform.boxes[0].text), "Pass 1 이 올바르게 실행되지 않았습니다");
    EXPECT_EQ(Take(ws).products, afterPass1.products) << "a refused pass 2 changed the workspace";
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, GoldenProgram,
                         ::testing::Values("copy", "copylit", "sumtab", "noend", "errors", "pass2err", "sic", "blocks",
                                           "sections"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
