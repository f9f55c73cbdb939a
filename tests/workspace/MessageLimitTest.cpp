// An error line quotes at most a short piece of what it is about: a line of megabytes must not
// become a log line of megabytes.
#include <gtest/gtest.h>

#include <string>

#include "Lookups.h"
#include "Texts.h"
#include "Workspace.h"
#include "optable/RecordingPlatform.h"

namespace {

TEST(ReportError, LongMessageIsCutAtACharacterAndMarked) {
  RecordingPlatform platform;
  Workspace ws{platform};
  ClearWorkspace(ws);
  const std::string prefix = std::string(Txt::ErrorPrefix) + "1" + std::string(Txt::LineSuffix);

  ReportError(ws, std::string(Txt::InvalidOpcode) + std::string(10 * 1024 * 1024, 'A'));
  const std::string line(ws.MessageWindow.FullLine(0));
  EXPECT_LE(line.size(), prefix.size() + 200 + 3);
  EXPECT_EQ(line.substr(line.size() - 3), "...");
  EXPECT_EQ(line.rfind(prefix + std::string(Txt::InvalidOpcode) + "AAA", 0), 0u);

  // One ASCII byte, then Korean characters: byte 200 would be the first half of one.
  std::string korean = "x";
  for (int i = 0; i < 150; ++i) korean += "\xB0\xA1";
  ReportError(ws, korean);
  EXPECT_EQ(std::string(ws.MessageWindow.FullLine(1)), prefix + korean.substr(0, 199) + "...");

  ReportError(ws, std::string(200, 'B'));  // just fits: no mark
  EXPECT_EQ(std::string(ws.MessageWindow.FullLine(2)), prefix + std::string(200, 'B'));
  EXPECT_EQ(ws.ErrorCount, 3);
}

}  // namespace
