#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "Assembler.h"
#include "AtomicFile.h"
#include "OpTableFile.h"
#include "Texts.h"
#include "Workspace.h"
#include "optable/RecordingPlatform.h"

/// The lines of a buffer, for comparing whole buffers in one expectation.
inline std::vector<std::string> Lines(const TextBuffer& b) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < b.Count(); ++i) out.emplace_back(b.Line(i));
  return out;
}

/// A started workspace with the sample operation table, and helpers to assemble a few lines.
class AssemblerFixture : public ::testing::Test {
 protected:
  RecordingPlatform platform;
  Workspace ws{platform};

  void SetUp() override {
    PrepareWorkspace(ws);
    ws.Monitoring = true;
    std::string image, error;
    ASSERT_TRUE(ReadWholeFile(SICXE_SOURCE_DIR "/examples/OPTABLE.tab", image, error)) << error;
    DecodeOpTable(image, ws.OPtab);
  }

  void Source(std::initializer_list<std::string> lines) {
    ws.EditWindow.Clear();
    for (const std::string& line : lines) ws.EditWindow.Append(line);
  }
  void RunPass1(std::initializer_list<std::string> lines) {
    Source(lines);
    AssemblePass1(ws);
  }
  void BothPasses(std::initializer_list<std::string> lines) {
    RunPass1(lines);
    ASSERT_TRUE(ws.Pass1Ok) << Lines(ws.MessageWindow).front();
    AssemblePass2(ws);
  }

  std::string Address(const std::string& symbol) const;
};

inline std::string AssemblerFixture::Address(const std::string& symbol) const {
  for (int row = 1; row < ws.SymCount; ++row)
    if (ws.SYMtab.Cell(0, row) == symbol) return ws.SYMtab.Cell(1, row);
  return "<undefined>";
}

using Strings = std::vector<std::string>;

/// An error line of the message log as ReportError writes it: "Error N번 라인 " and the message.
inline std::string Err(int line, std::string_view message, std::string_view subject = {}) {
  return std::string(Txt::ErrorPrefix) + std::to_string(line) + std::string(Txt::LineSuffix) + std::string(message) +
         std::string(subject);
}

/// A short program and the object records it must give.
struct Assembled {
  const char* what;
  const char* source;
  Strings records;
};

/// Whole programs through both passes as the window runs them: the error lines (the summaries left
/// out) in `errors`, the records in ws.ObjectWindow.
class WholeProgramFixture : public AssemblerFixture {
 protected:
  void Assemble(const std::string& source) {
    ws.EditWindow.SetText(source);
    AssemblePass1(ws);
    errors.clear();
    Collect();
    if (ws.Pass1Ok) {
      AssemblePass2(ws);
      Collect();
    }
  }
  void Collect() {
    for (const std::string& line : Lines(ws.MessageWindow))
      if (line.rfind(std::string(Txt::ErrorTotal), 0) != 0 && line.rfind(std::string(Txt::ProgramLength), 0) != 0)
        errors.push_back(line);
  }
  Strings errors;
};
