// The batch assembler on golden programs: its standard output is the object program that the
// passes leave in ObjectWindow, and its exit status tells a clean program from one with errors.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "GoldenFiles.h"

using namespace golden;

namespace {

struct SicasmRun {
  std::string out;
  int status = -1;
};

SicasmRun RunSicasm(const std::string& program) {
  const std::string command = "'" + std::string(SICXE_BINARY_DIR) + "/cli/sicasm' --optable '" + ExampleDir() +
                              "/OPTABLE.tab' '" + ExampleDir() + "/" + program + ".sxe' 2>/dev/null";
  SicasmRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  const int status = ::pclose(pipe);
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

struct Case {
  const char* program;
  const char* objectFile;  // the expected ObjectWindow after pass 2; none for a program with errors
  int exitStatus;
};

class Sicasm : public ::testing::TestWithParam<Case> {};

TEST_P(Sicasm, PrintsTheObjectProgramAndExitsWithItsStatus) {
  const Case& c = GetParam();
  ASSERT_TRUE(FileExists(std::string(SICXE_BINARY_DIR) + "/cli/sicasm")) << "sicasm is not built";
  std::string expected;
  if (c.objectFile) {
    ASSERT_TRUE(ReadBytes(GoldenDir() + "/" + c.program + "/" + c.objectFile, expected));
  }
  const SicasmRun run = RunSicasm(c.program);
  EXPECT_EQ(run.status, c.exitStatus);
  EXPECT_TRUE(run.out == expected) << FirstDifference(expected, run.out);
}

INSTANTIATE_TEST_SUITE_P(Examples, Sicasm,
                         ::testing::Values(Case{"copylit", "pass2/ObjectWindow.txt", 0},
                                           Case{"copy", "pass2/ObjectWindow.txt", 0}, Case{"errors", nullptr, 1},
                                           Case{"pass2err", nullptr, 1}),
                         [](const auto& info) { return std::string(info.param.program); });

}  // namespace
