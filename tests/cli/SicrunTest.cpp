#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string out, err;
};

class Sicrun : public ::testing::Test {
 protected:
  fs::path dir;
  const std::string input = std::string("HELLO\0WORLD\0\0", 13);

  void SetUp() override {
    dir = fs::temp_directory_path() / ("sicrun-test-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  void Write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
  static std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::string Fixture(const std::string& name) {
    return Slurp(fs::path(SICXE_SOURCE_DIR "/tests/programs") / name);
  }
  // Runs a program of the build in the test folder.
  Outcome Command(const std::string& program, const std::string& args) {
    const std::string cmd =
        "cd '" + dir.string() + "' && '" SICXE_BINARY_DIR "/cli/" + program + "' " + args + " >out.txt 2>err.txt";
    const int rc = std::system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, Slurp(dir / "out.txt"), Slurp(dir / "err.txt")};
  }
  Outcome Run(const std::string& args) { return Command("sicrun", args); }
};

TEST_F(Sicrun, CopyReadsDeviceF1AndWritesDevice05InTheProgramsFolder) {
  fs::create_directories(dir / "prog");
  Write(dir / "prog/copy.obj", Fixture("copy.obj"));
  Write(dir / "prog/F1.dev", input);
  Outcome r = Run("prog/copy.obj");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Slurp(dir / "prog/05.dev"), "HELLOWORLDEOF");
  // Returned through J @RETADR to the L it started with.
  EXPECT_NE(r.out.find("PC=FFFFFF"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("프로그램이 정상 종료되었습니다."), std::string::npos) << r.err;
}

TEST_F(Sicrun, ControlSectionsInThreeFilesLinkedAtALoadAddress) {
  const std::string all = Fixture("copy-sections.obj");
  const std::size_t rd = all.find("HRDREC"), wr = all.find("HWRREC");
  Write(dir / "copy.obj", all.substr(0, rd));
  Write(dir / "rdrec.obj", all.substr(rd, wr - rd));
  Write(dir / "wrrec.obj", all.substr(wr));
  Write(dir / "records.txt", input);
  Outcome r = Run("--load 4000 --device F1=records.txt --device 05=copied.txt copy.obj rdrec.obj wrrec.obj");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Slurp(dir / "copied.txt"), "HELLOWORLDEOF");
  EXPECT_FALSE(fs::exists(dir / "05.dev"));
}

TEST_F(Sicrun, AssembledCopyRunsAsItsObjectProgramDoes) {
  Outcome as = Command(
      "sicasm", "--optable '" SICXE_SOURCE_DIR "/examples/OPTABLE.tab' '" SICXE_SOURCE_DIR "/examples/copy.sxe'");
  ASSERT_EQ(as.status, 0) << as.err;
  Write(dir / "copy.obj", as.out);
  Write(dir / "F1.dev", input);
  Outcome r = Run("copy.obj");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Slurp(dir / "05.dev"), "HELLOWORLDEOF");
}

// The control-section COPY, assembled here into three H..E groups in one file, links and does what
// the one-section COPY does.
TEST_F(Sicrun, AssembledControlSectionsRunAsTheOneSectionCopyDoes) {
  Outcome as = Command(
      "sicasm", "--optable '" SICXE_SOURCE_DIR "/examples/OPTABLE.tab' '" SICXE_SOURCE_DIR "/examples/sections.sxe'");
  ASSERT_EQ(as.status, 0) << as.err;
  ASSERT_NE(as.out.find("\nHRDREC "), std::string::npos) << as.out;
  Write(dir / "sections.obj", as.out);
  Write(dir / "F1.dev", input);
  Outcome r = Run("sections.obj");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Slurp(dir / "05.dev"), "HELLOWORLDEOF");
}

// A program that STARTs at 0 and reaches a label by its address itself (neither PC nor a base
// reaches it) carries M records for those 12-bit fields, so it runs the same wherever the loader
// puts it, as long as the moved addresses still fit 12 bits.
TEST_F(Sicrun, DirectAddressesOfARelocatableProgramMoveWithIt) {
  Write(dir / "direct.sxe",
        "DIRECT\tSTART\t0\n"
        "\tJ\tMAIN\n"
        "DATA\tWORD\t5\n"
        "\tRESB\t2048\n"
        "MAIN\tLDA\tDATA\n"
        "\tLDX\t#7\n"
        "\tADD\tDATA\n"
        "\tSTA\tSUM\n"
        "\tLDT\tSUM\n"
        "\tRSUB\n"
        "SUM\tRESW\t1\n"
        "\tEND\n");
  Outcome as = Command("sicasm", "--optable '" SICXE_SOURCE_DIR "/examples/OPTABLE.tab' -o direct.obj direct.sxe");
  ASSERT_EQ(as.status, 0) << as.err;
  ASSERT_NE(Slurp(dir / "direct.obj").find("\nM00000103\n"), std::string::npos) << Slurp(dir / "direct.obj");
  const Outcome atZero = Run("--load 0 direct.obj");
  ASSERT_EQ(atZero.status, 0) << atZero.err;
  EXPECT_NE(atZero.out.find("A=00000A(10)"), std::string::npos) << atZero.out;
  EXPECT_NE(atZero.out.find("T=00000A(10)"), std::string::npos) << atZero.out;
  for (const char* load : {"100", "700"}) {
    const Outcome moved = Run(std::string("--load ") + load + " direct.obj");
    EXPECT_EQ(moved.status, 0) << load << moved.err;
    EXPECT_EQ(moved.out, atZero.out) << load;
  }
}

TEST_F(Sicrun, TraceWritesALinePerInstruction) {
  Write(dir / "copy.obj", Fixture("copy.obj"));
  Write(dir / "F1.dev", input);
  Outcome r = Run("--trace copy.obj");
  EXPECT_EQ(r.status, 0) << r.err;
  // STL RETADR at 0: PC-relative 02D from 3 is 000030; the line shows L stored, PC moved on.
  EXPECT_EQ(r.out.rfind("000000  17202D    STL 000030 ", 0), 0u) << r.out.substr(0, 200);
  EXPECT_NE(r.out.find("L=FFFFFF(-1)"), std::string::npos);
  EXPECT_NE(r.out.find("001046  DB2013    RD 00105C          A=000048(72)"), std::string::npos);
  // One line per executed instruction, then the registers.
  const std::size_t lines = std::count(r.out.begin(), r.out.end(), '\n');
  const std::size_t count = r.err.find("실행한 명령어 수 : ");
  ASSERT_NE(count, std::string::npos) << r.err;
  EXPECT_EQ(std::to_string(lines - 1),
            r.err.substr(count + std::string("실행한 명령어 수 : ").size(),
                         r.err.find('\n', count) - count - std::string("실행한 명령어 수 : ").size()));
}

TEST_F(Sicrun, ExitStatusesAndMessages) {
  // An undefined opcode at 000003: a machine error names its address.
  Write(dir / "bad.obj", "HBAD   000000000006\nT00000006010005FF0000\nE000000\n");
  Outcome bad = Run("bad.obj");
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("주소 000003 : 유효하지 않은 OPCODE : FF"), std::string::npos) << bad.err;
  EXPECT_NE(bad.out.find("A=000005(5)"), std::string::npos) << bad.out;

  // An endless loop: J * would end, so TIXR T / J back.
  Write(dir / "loop.obj", "HLOOP  000000000005\nT00000005B8503F2FFB\nE000000\n");
  Outcome limit = Run("--max-steps 1000 loop.obj");
  EXPECT_EQ(limit.status, 1);
  EXPECT_NE(limit.err.find("실행 횟수 제한에 도달했습니다 : 1000"), std::string::npos) << limit.err;
  EXPECT_NE(limit.out.find("X=0001F4(500)"), std::string::npos) << limit.out;

  Write(dir / "broken.obj", "HA     000000000003\nT000000030100\nE\n");
  Outcome load = Run("broken.obj");
  EXPECT_EQ(load.status, 2);
  EXPECT_NE(load.err.find("broken.obj: Error 2번 라인 레코드 형식 에러 : T000000030100"), std::string::npos)
      << load.err;

  EXPECT_EQ(Run("").status, 2);
  EXPECT_EQ(Run("missing.obj").status, 2);
  EXPECT_EQ(Run("--load 100000 bad.obj").status, 2);
  EXPECT_EQ(Run("--load xyz bad.obj").status, 2);
  EXPECT_EQ(Run("--max-steps 0 bad.obj").status, 2);
  EXPECT_EQ(Run("--device F=x bad.obj").status, 2);
  EXPECT_EQ(Run("--bogus bad.obj").status, 2);
  Outcome help = Run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--device XX=FILE"), std::string::npos);
}

TEST_F(Sicrun, AnOutputDeviceThatCannotBeWrittenIsAnError) {
  Write(dir / "copy.obj", Fixture("copy.obj"));
  Write(dir / "F1.dev", input);
  Outcome r = Run("--device 05=no-such-folder/out.dev copy.obj");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("장치에 쓰지 못했습니다 : 05 (no-such-folder/out.dev"), std::string::npos) << r.err;
}

}  // namespace
