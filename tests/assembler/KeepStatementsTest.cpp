// The batch assembler runs the passes without a record of each statement when nothing will read
// them: every product of both passes, and every error with its line, must be what the passes give
// with the records.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Assembler.h"
#include "ConversionError.h"
#include "OpTableFile.h"
#include "Workspace.h"
#include "golden/GoldenFiles.h"
#include "golden/GoldenProducts.h"
#include "optable/RecordingPlatform.h"

namespace {

// Everything the passes leave behind: the buffers, the tables, the numbers, the errors' places.
std::string Products(const Workspace& ws) {
  std::string out = golden::WorkspaceText(ws);
  for (const RecordedError& e : ws.Records.errors)
    out += "error line " + std::to_string(e.line) + " log " + std::to_string(e.logLine) + " at " +
           std::to_string(e.textAt) + "\n";
  return out;
}

// Both passes as sicasm runs them (pass 2 after a clean pass 1), the products after each.
std::vector<std::string> Assemble(const std::string& source, const std::string& optable, bool keep) {
  RecordingPlatform platform;
  Workspace ws(platform);
  PrepareWorkspace(ws);
  ws.Monitoring = true;
  ws.Records.keepStatements = keep;
  DecodeOpTable(optable, ws.OPtab);
  ws.EditWindow.SetText(source);
  std::vector<std::string> products;
  try {
    AssemblePass1(ws);
    products.push_back(Products(ws));
    if (ws.Pass1Ok) AssemblePass2(ws);
  } catch (const ConversionError& e) {
    products.push_back("conversion error on line " + std::to_string(e.Line()));
  }
  products.push_back(Products(ws));
  if (!keep) {
    EXPECT_TRUE(ws.Records.statements.empty());
  }
  return products;
}

TEST(KeepStatements, EveryProgramGivesTheSameProductsWithoutTheStatementRecords) {
  std::string optable;
  ASSERT_TRUE(golden::ReadBytes(golden::ExampleDir() + "/OPTABLE.tab", optable));
  std::vector<std::string> sources;
  for (const char* folder : {"/examples", "/tests/macro"})
    for (const auto& entry : std::filesystem::directory_iterator(std::string(SICXE_SOURCE_DIR) + folder))
      if (entry.path().extension() == ".sxe") sources.push_back(entry.path().string());
  ASSERT_GE(sources.size(), 15u);  // the examples (errors, blocks, sections, SIC) and the macro figures
  for (const std::string& path : sources) {
    std::string source;
    ASSERT_TRUE(golden::ReadBytes(path, source)) << path;
    const std::vector<std::string> with = Assemble(source, optable, true), without = Assemble(source, optable, false);
    ASSERT_EQ(with.size(), without.size()) << path;
    for (std::size_t i = 0; i < with.size(); ++i)
      EXPECT_TRUE(with[i] == without[i]) << path << " after step " << i << ":\n"
                                         << golden::FirstDifference(with[i], without[i]);
  }
}

}  // namespace
