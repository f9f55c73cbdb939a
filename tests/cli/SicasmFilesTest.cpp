// sicasm's files: what it refuses to read, and that no output is lost or reported as written when
// it was not.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "optable/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = "P START 1000\n LDA #3\n RSUB\n END\n";
constexpr const char* kObject = "HP     001000000006\nT001000060100034F0000\nE001000\n";

struct Outcome {
  int status;
  std::string err;
};

class SicasmFiles : public testing::Test {
 protected:
  TempDir dir;

  void SetUp() override {
    fs::copy_file(SICXE_SOURCE_DIR "/examples/OPTABLE.tab", dir.Path() / "OPTABLE.tab");
    Write("prog.sxe", kProgram);
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir.Path() / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir.Path() / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Runs sicasm in the folder through the shell, so a test can close or redirect its outputs.
  Outcome Sicasm(const std::string& args) {
    const std::string cmd =
        "cd '" + dir.Path().string() + "' && '" SICXE_BINARY_DIR "/cli/sicasm' " + args + " 2>err.txt";
    const int rc = std::system(("bash -c \"" + cmd + "\"").c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, Read("err.txt")};
  }
};

TEST_F(SicasmFiles, ClosedStandardOutputIsAFailureAndTheListingIsStillWritten) {
  const Outcome r = Sicasm("--listing p.lst prog.sxe >&-");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("파일을 저장하지 못했습니다 : <stdout>"), std::string::npos) << r.err;
  EXPECT_NE(Read("p.lst").find("LDA #3"), std::string::npos);
}

TEST_F(SicasmFiles, FullDeviceOnStandardOutputIsAFailure) {
  const Outcome r = Sicasm("prog.sxe >/dev/full");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("디스크 공간이 부족합니다"), std::string::npos) << r.err;
}

TEST_F(SicasmFiles, ObjectProgramWrittenWholeReportsSuccess) {
  const Outcome r = Sicasm("prog.sxe >out.txt");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Read("out.txt"), kObject);
}

TEST_F(SicasmFiles, FailedPassOneLeavesTheOldListing) {
  Write("p.lst", "the old listing\n");
  Write("bad.sxe", "P START 0\n FOO\n END\n");
  const Outcome r = Sicasm("--listing p.lst bad.sxe >/dev/null");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(Read("p.lst"), "the old listing\n");
}

// A listing into something that is not a regular file is refused; the thing stays what it was.
TEST_F(SicasmFiles, ListingIntoAFifoOrDeviceIsRefused) {
  ASSERT_EQ(mkfifo((dir.Path() / "fifo").c_str(), 0644), 0);
  const Outcome r = Sicasm("--listing fifo prog.sxe >/dev/null");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("일반 파일이 아닙니다"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_fifo(dir.Path() / "fifo"));
  if (mknod((dir.Path() / "dev").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) {  // a full device
    EXPECT_EQ(Sicasm("--listing dev prog.sxe >/dev/null").status, 2);
    EXPECT_TRUE(fs::is_character_file(dir.Path() / "dev"));
  }
}

struct Refusal {
  const char* name;
  std::string source;  // the argument
  const char* message;
};

class SicasmRefuses : public SicasmFiles, public testing::WithParamInterface<Refusal> {};

TEST_P(SicasmRefuses, WithAMessageAndWithoutReadingIt) {
  fs::create_directory(dir.Path() / "folder");
  std::ofstream(dir.Path() / "huge.sxe").close();
  fs::resize_file(dir.Path() / "huge.sxe", 50u * 1024 * 1024 + 1);  // sparse: no disk taken
  Write("nul.sxe", std::string("P START 0\n\0\n", 12));
  Write("unassigned.sxe", "P START 0\n. \xB0\xA1\xC9\xA1\n END\n");
  Write("broken.sxe", "P START 0\n. \xEA\xB0\x80 \xEA\xB0\n END\n");
  const Outcome r = Sicasm(GetParam().source + " >out.txt");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
  EXPECT_EQ(Read("out.txt"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, SicasmRefuses,
    testing::Values(Refusal{"missing", "none.sxe", "파일을 읽지 못했습니다 : none.sxe (파일이나 폴더가 없습니다)"},
                    Refusal{"folder", "folder", "파일을 읽지 못했습니다 : folder (폴더입니다)"},
                    Refusal{"zero_device", "/dev/zero", "/dev/zero (일반 파일이 아닙니다)"},
                    Refusal{"oversized", "huge.sxe", "파일이 너무 큽니다 : huge.sxe"},
                    Refusal{"nul_byte", "nul.sxe", "텍스트 파일이 아닙니다 : nul.sxe (2번 라인 1번째 바이트: 00 0A)"},
                    Refusal{"unassigned_code", "unassigned.sxe",
                            "텍스트 파일이 아닙니다 : unassigned.sxe (2번 라인 5번째 바이트: C9 A1)"},
                    Refusal{"invalid_utf8", "broken.sxe",
                            "텍스트 파일이 아닙니다 : broken.sxe (2번 라인 7번째 바이트: EA B0)"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(SicasmFiles, SourceThroughAPipeIsRead) {
  const Outcome r = Sicasm("<(cat prog.sxe) >out.txt");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Read("out.txt"), kObject);
}

// A 3 GB table costs what its 99 records take: the run stays within a few megabytes.
TEST_F(SicasmFiles, HugeTableIsReadOnlyAsFarAsItIsUsed) {
  fs::copy_file(dir.Path() / "OPTABLE.tab", dir.Path() / "big.tab");
  fs::resize_file(dir.Path() / "big.tab", 3000000000ull);
  const Outcome r = Sicasm("--optable big.tab prog.sxe >out.txt");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Read("out.txt"), kObject);
  EXPECT_NE(r.err.find("(3000000000)"), std::string::npos) << r.err;
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  EXPECT_LT(usage.ru_maxrss, 200 * 1024) << "kilobytes";
}

}  // namespace
