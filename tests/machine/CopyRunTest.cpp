// Beck's COPY, loaded from its object program and run with devices as files: records read from
// F1.dev (each ended by a zero byte) are written to 05.dev, then "EOF".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "FileDevices.h"
#include "LinkingLoader.h"
#include "Machine.h"
#include "Texts.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class CopyRun : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("copy-run-" + std::to_string(std::random_device{}()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }

  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }

  // Loads the fixture at address, runs it to its end, writes the devices; the stop is returned.
  StopReason Run(const std::string& fixture, std::optional<std::uint32_t> address, FileDevices& devices) {
    Machine machine(devices);
    LoadedProgram program;
    std::vector<LoadError> errors;
    const std::string text = Slurp(fs::path(SICXE_SOURCE_DIR) / "tests/programs" / fixture);
    EXPECT_TRUE(LoadObjectFiles({{fixture, text}}, address, {machine.Memory(), Machine::kMemorySize}, program, errors));
    machine.Reset(program.entry);
    StopReason stop = machine.Run(1'000'000);
    EXPECT_TRUE(devices.Flush().empty());
    return stop;
  }
};

TEST_F(CopyRun, CopiesItsRecordsThenWritesEof) {
  WriteFile("F1.dev", std::string("HELLO\0WORLD\0\0", 13));
  for (std::optional<std::uint32_t> at : {std::optional<std::uint32_t>{}, std::optional<std::uint32_t>{0x4000}}) {
    FileDevices devices(dir.string());
    const StopReason stop = Run("copy.obj", at, devices);
    EXPECT_EQ(stop.kind, StopKind::Ended) << stop.message;
    EXPECT_EQ(Slurp(dir / "05.dev"), "HELLOWORLDEOF");
  }
}

TEST_F(CopyRun, TheLinkedControlSectionsGiveTheSameOutput) {
  WriteFile("F1.dev", std::string("HELLO\0WORLD\0\0", 13));
  FileDevices devices(dir.string());
  const StopReason stop = Run("copy-sections.obj", 0x4000, devices);
  EXPECT_EQ(stop.kind, StopKind::Ended) << stop.message;
  EXPECT_EQ(Slurp(dir / "05.dev"), "HELLOWORLDEOF");
  ASSERT_EQ(devices.Used().size(), 2u);
  EXPECT_EQ(devices.Used()[0].device, 0x05);
  EXPECT_EQ(devices.Used()[0].written, "HELLOWORLDEOF");
  EXPECT_EQ(devices.Used()[1].device, 0xF1);
  EXPECT_EQ(devices.Used()[1].read, std::string("HELLO\0WORLD\0\0", 13));
}

TEST_F(CopyRun, TheEndOfInputEndsTheLastRecordAndTheFile) {
  // No zero bytes at all: the end of the file reads as zeros.
  WriteFile("in.txt", "ONE RECORD");
  FileDevices devices(dir.string());
  devices.Map(0xF1, (dir / "in.txt").string());
  devices.Map(0x05, (dir / "out.txt").string());
  const StopReason stop = Run("copy.obj", std::nullopt, devices);
  EXPECT_EQ(stop.kind, StopKind::Ended) << stop.message;
  EXPECT_EQ(Slurp(dir / "out.txt"), "ONE RECORDEOF");
  EXPECT_FALSE(fs::exists(dir / "05.dev"));
}

TEST_F(CopyRun, AMissingInputFileStopsAtTheReadWithTheDeviceAndFile) {
  FileDevices devices(dir.string());
  const StopReason stop = Run("copy.obj", std::nullopt, devices);
  EXPECT_EQ(stop.kind, StopKind::Error);
  // RD INPUT is at 1046 in RDREC (CLEAR X at 1036, +LDT at 103C, TD at 1040, JEQ at 1043).
  const std::string expected = std::string(Txt::MachineAddress) + "001046 : " + std::string(Txt::DeviceReadFailed) +
                               "F1 (" + (dir / "F1.dev").string() + ": ";
  EXPECT_EQ(stop.message.substr(0, expected.size()), expected);
}

TEST_F(CopyRun, AnOutputThatCannotBeWrittenIsReportedAndNothingElseIsTouched) {
  FileDevices devices(dir.string());
  devices.Map(0x05, (dir / "no-such-folder" / "out.dev").string());
  std::string error;
  ASSERT_TRUE(devices.Write(0x05, 'x', error));
  const std::vector<std::string> failures = devices.Flush();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].substr(0, Txt::DeviceWriteFailed.size() + 2), std::string(Txt::DeviceWriteFailed) + "05");
}

}  // namespace
