#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "CommandOutcome.h"

namespace {

namespace fs = std::filesystem;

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

// LDA #90 (Z), WD #5, then TIXR T / J back for ever: one byte written, then a run that only a
// signal or the step limit ends.
const std::string kWriteThenLoop = "HWLOOP 00000000000B\nT0000000B01005ADD0005B8503F2FFB\nE000000\n";
// WD #5 / J back: device 05 grows for ever.
const std::string kEndlessOutput = "HOUT   000000000006\nT00000006DD00053F2FFA\nE000000\n";

// Hostile command lines: each ends with its status and a clear message (UTF-8, the system's
// reasons included), and every file that was there stays as it was.
struct HostileRun {
  const char* name;
  const char* command;  // run by sh in the test folder; SICRUN stands for the program
  int status;
  const char* message;
};

class SicrunHostile : public Sicrun, public ::testing::WithParamInterface<HostileRun> {};

TEST_P(SicrunHostile, EndsWithItsMessageAndKeepsEveryFile) {
  Write(dir / "copy.obj", Fixture("copy.obj"));
  Write(dir / "F1.dev", input);
  Write(dir / "keep.dev", "kept\n");
  Write(dir / "loop.obj", "HLOOP  000000000005\nT00000005B8503F2FFB\nE000000\n");
  Write(dir / "outside.obj", "HA     000000000003\nT00000403AABBCC\nE000000\n");
  std::ofstream(dir / "big.obj").close();
  fs::resize_file(dir / "big.obj", 50u * 1024 * 1024 + 1);  // sparse: no disk taken
  std::string command = GetParam().command;
  command.replace(command.find("SICRUN"), 6, "'" SICXE_BINARY_DIR "/cli/sicrun'");
  const int rc = std::system(("cd '" + dir.string() + "' && " + command + " 2>err.txt").c_str());
  const std::string err = Slurp(dir / "err.txt");
  EXPECT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, GetParam().status) << err;
  EXPECT_NE(err.find(GetParam().message), std::string::npos) << err;
  EXPECT_EQ(Slurp(dir / "copy.obj"), Fixture("copy.obj"));
  EXPECT_EQ(Slurp(dir / "F1.dev"), input);
  EXPECT_EQ(Slurp(dir / "keep.dev"), "kept\n");
  EXPECT_EQ(fs::file_size(dir / "big.obj"), 50u * 1024 * 1024 + 1);
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().string().find(".tmp~"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Table, SicrunHostile,
    ::testing::Values(HostileRun{"missing_object", "SICRUN nosuch.obj", 2,
                                 "sicrun: 파일을 읽지 못했습니다 : nosuch.obj (파일이나 폴더가 없습니다)"},
                      HostileRun{"folder_as_object", "SICRUN .", 2, "sicrun: 파일을 읽지 못했습니다 : . (폴더입니다)"},
                      HostileRun{"endless_device_as_object", "SICRUN /dev/zero", 2, "/dev/zero (일반 파일이 아닙니다)"},
                      HostileRun{"endless_pipe_as_object", "yes | SICRUN /dev/stdin", 2,
                                 "sicrun: 파일이 너무 큽니다 : /dev/stdin (50 MB까지 읽습니다)"},
                      HostileRun{"object_over_50_mb", "SICRUN big.obj", 2,
                                 "sicrun: 파일이 너무 큽니다 : big.obj (50 MB까지 읽습니다)"},
                      HostileRun{"endless_device_input", "SICRUN --device F1=/dev/zero --device 05=out.dev copy.obj", 2,
                                 "장치를 읽지 못했습니다 : F1 (/dev/zero: 일반 파일이 아닙니다)"},
                      HostileRun{"device_input_over_50_mb", "SICRUN --device F1=big.obj --device 05=out.dev copy.obj",
                                 2, "장치를 읽지 못했습니다 : F1 (파일이 너무 큽니다 : big.obj, 50 MB까지 읽습니다)"},
                      HostileRun{"endless_pipe_as_device_input",
                                 "yes | SICRUN --device F1=/dev/stdin --device 05=out.dev copy.obj", 2,
                                 "파일이 너무 큽니다 : /dev/stdin"},
                      HostileRun{"standard_output_closed", "SICRUN copy.obj >&-", 2,
                                 "sicrun: 파일을 저장하지 못했습니다 : <stdout> ("},
                      HostileRun{"standard_output_full", "SICRUN --trace copy.obj >/dev/full", 2,
                                 "sicrun: 파일을 저장하지 못했습니다 : <stdout> (디스크 공간이 부족합니다)"},
                      HostileRun{"record_outside_its_section", "SICRUN outside.obj", 2,
                                 "outside.obj: Error 2번 라인 H 레코드의 길이 밖에 있는 레코드 : T00000403"},
                      HostileRun{"device_into_a_folder", "SICRUN --device 05=. copy.obj", 1,
                                 "장치에 쓰지 못했습니다 : 05 (.: 폴더입니다)"},
                      HostileRun{"empty_device_name", "SICRUN --device 05= copy.obj", 2, "--device needs XX=FILE"},
                      HostileRun{"step_limit_as_a_word", "SICRUN --max-steps 1e9 copy.obj", 2,
                                 "--max-steps needs a positive number"}),
    [](const testing::TestParamInfo<HostileRun>& info) { return std::string(info.param.name); });

// Whatever ends the run, the registers, the trace and the devices are written.
TEST_F(Sicrun, StepLimitStillWritesTheWholeTraceAndTheDevices) {
  Write(dir / "w.obj", kWriteThenLoop);
  Outcome r = Run("--trace --max-steps 400 w.obj");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("실행 횟수 제한에 도달했습니다 : 400"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 401) << r.out.substr(0, 300);
  EXPECT_EQ(r.out.rfind("000000  01005A    LDA #00005A", 0), 0u) << r.out.substr(0, 200);
  EXPECT_NE(r.out.find("\n000008  3F2FFB    J 000006 "), std::string::npos);
  EXPECT_EQ(Slurp(dir / "05.dev"), "Z");
}

TEST_F(Sicrun, MachineErrorStillWritesTheDevices) {
  // LDA #90, WD #5, then a byte that is no instruction.
  Write(dir / "e.obj", "HERR   000000000007\nT0000000701005ADD0005FF\nE000000\n");
  Outcome r = Run("e.obj");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("주소 000006 : 유효하지 않은 OPCODE : FF"), std::string::npos) << r.err;
  EXPECT_EQ(Slurp(dir / "05.dev"), "Z");
}

TEST_F(Sicrun, OutputDeviceStopsTheRunAt64Megabytes) {
  Write(dir / "o.obj", kEndlessOutput);
  Outcome r = Run("--max-steps 1000000000 o.obj");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("주소 000000 : 장치 출력이 64 MB에 이르러 멈췄습니다 : 05 (05.dev)"), std::string::npos)
      << r.err;
  EXPECT_EQ(fs::file_size(dir / "05.dev"), 64u << 20);
}

// A signal stops the run between two instructions; what was produced is written, and the status
// is the signal's (130 for an interrupt). Started from here, where SIGINT is not ignored.
TEST_F(Sicrun, SignalStopsTheRunAndWhatWasProducedIsWritten) {
  Write(dir / "w.obj", kWriteThenLoop);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    fs::remove(dir / "05.dev");
    fs::remove(dir / "out.txt");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (chdir(dir.c_str()) != 0 || !freopen("out.txt", "w", stdout) || !freopen("err.txt", "w", stderr)) _exit(99);
      execl(SICXE_BINARY_DIR "/cli/sicrun", "sicrun", "--trace", "--max-steps", "1000000000000", "w.obj",
            static_cast<char*>(nullptr));
      _exit(98);
    }
    // Until the run is under way: the trace has begun to arrive.
    for (int wait = 0; wait < 1000 && (!fs::exists(dir / "out.txt") || fs::file_size(dir / "out.txt") == 0); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(child, signal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    const std::string err = Slurp(dir / "err.txt"), out = Slurp(dir / "out.txt");
    EXPECT_NE(err.find("실행을 중단했습니다."), std::string::npos) << err;
    EXPECT_EQ(Slurp(dir / "05.dev"), "Z");
    // The trace ends with the registers' line, one line after each instruction run.
    const std::size_t count = err.find("실행한 명령어 수 : ");
    ASSERT_NE(count, std::string::npos) << err;
    const std::size_t number = count + std::string("실행한 명령어 수 : ").size();
    EXPECT_EQ(std::to_string(std::count(out.begin(), out.end(), '\n') - 1),
              err.substr(number, err.find('\n', number) - number));
  }
}

// The program named first runs; with several files, standard error says whose entry it took.
TEST_F(Sicrun, TheFirstFileNamedRunsAndTheEntryIsNamed) {
  Write(dir / "a.obj", "HA     000000000006\nT0000000601000A4F0000\nE000000\n");
  Write(dir / "b.obj", "HB     000000000006\nT0000000601000B4F0000\nE000000\n");
  Outcome ab = Run("a.obj b.obj");
  EXPECT_EQ(ab.status, 0) << ab.err;
  EXPECT_NE(ab.out.find("A=00000A(10)"), std::string::npos) << ab.out;
  EXPECT_NE(ab.err.find("sicrun: 시작 주소 : 000000 (a.obj)"), std::string::npos) << ab.err;
  Outcome ba = Run("--load 100 b.obj a.obj");
  EXPECT_EQ(ba.status, 0) << ba.err;
  EXPECT_NE(ba.out.find("A=00000B(11)"), std::string::npos) << ba.out;
  EXPECT_NE(ba.err.find("sicrun: 시작 주소 : 000100 (b.obj)"), std::string::npos) << ba.err;
  EXPECT_EQ(Run("a.obj").err.find("시작 주소"), std::string::npos);
}

}  // namespace
