/*
 * Runs the built sicasm through the shell and compares its exit status, its two output streams and
 * the files it writes with expected text, often byte for byte. A test hands a source to Assemble,
 * which stores it as prog.sxe and adds the example operation table; Command then runs sicasm in
 * the test's folder and returns what came out. Tests about finding the table or about usage call
 * Command directly. Status 0 stands for success, 1 for errors in the source, and 2 for wrong usage
 * or files that cannot be used. Many expected messages are Korean, so SICXE_LANG must not select
 * English in the environment of the test run.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "CommandOutcome.h"

namespace {

namespace fs = std::filesystem;

// Runs in one test share the folder. out.txt and err.txt are new each time, but listings and
// object files of an earlier run stay until something replaces them.
class Sicasm : public ::testing::Test {
 protected:
  fs::path dir;

  void SetUp() override {
    // The random number keeps test processes that run side by side in separate folders.
    dir = fs::temp_directory_path() / ("sicasm-test-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  }
  static std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Runs sicasm in the test folder.
  Outcome Command(const std::string& args) {
    // Both streams are redirected after the arguments, so a redirection of standard output inside
    // the arguments would be overridden.
    const std::string cmd =
        "cd '" + dir.string() + "' && '" SICXE_BINARY_DIR "/cli/sicasm' " + args + " >out.txt 2>err.txt";
    const int rc = std::system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, Slurp(dir / "out.txt"), Slurp(dir / "err.txt")};
  }
  // Assembles a source with the sample operation table.
  Outcome Assemble(const std::string& source, const std::string& extra = "") {
    Write("prog.sxe", source);
    // The extra options stand before the source name, so an option given without its value takes
    // prog.sxe as the value.
    return Command("--optable '" SICXE_SOURCE_DIR "/examples/OPTABLE.tab' " + extra + " prog.sxe");
  }
};

// The source mixes the line ends CR LF, CR and LF; each must count as one line break.
TEST_F(Sicasm, CleanProgramPrintsTheObjectProgramAndTheListing) {
  // The label of START is defined before START moves the counter: P is at 0000 for +JSUB, but
  // END P names the program, so the end record gives where the program starts.
  Outcome r = Assemble("P START 1000\r\n LDA #3\r +JSUB P\n END P\n", "--listing p.lst");
  EXPECT_EQ(r.status, 0) << r.err;
  // LDA takes three bytes at 1000 and +JSUB four at 1003, so the length is 7. The address field of
  // +JSUB starts one byte in and is five half-bytes long, hence the modification record 001004 05.
  EXPECT_EQ(r.out,
            "HP     001000000007\nT0010000701000"
            "34B100000\nM00100405\nE001000\n");
  // Lines without a label keep their leading blank, and the END line has no address. All line ends
  // come out as LF.
  EXPECT_EQ(Slurp(dir / "p.lst"),
            "0000 \tP START 1000\n1000\t LDA #3\t\t\t010003\n1003\t +JSUB P\t\t\t4B100000\n\t END P\n");
  EXPECT_NE(r.err.find("Error 총 0개"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("목적코드 길이 : 0007"), std::string::npos) << r.err;
}

// DATA is at 1006. Plain SIC puts the address itself in the instruction with the index bit on top:
// 1006 + 8000 = 9006. SIC/XE counts from the next instruction instead: 1006 - 1003 = 003, with the
// index and PC bits making the A in 03A003.
TEST_F(Sicasm, SicModeAssemblesForThePlainSicMachine) {
  const std::string source = "P START 1000\n LDA DATA,X\n RSUB\nDATA WORD 5\n END P\n";
  Outcome sic = Assemble(source, "--sic");
  EXPECT_EQ(sic.status, 0) << sic.err;
  EXPECT_EQ(sic.out, "HP     001000000009\nT001000090090064C0000000005\nE001000\n");
  Outcome xe = Assemble(source);
  EXPECT_EQ(xe.out, "HP     001000000009\nT0010000903A0034F0000000005\nE001000\n");

  Outcome refused = Assemble("P START 0\n LDA #3\n CLEAR X\n END P\n", "--sic");
  EXPECT_EQ(refused.status, 1);
  // No object program may be printed once a line is refused, and both refused lines must be
  // reported, not just the first.
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find("prog.sxe:2: SIC 모드에서 쓸 수 없는 즉시 주소 지정 (#) : #3\n"
                             "prog.sxe:3: SIC 모드에서 쓸 수 없는 명령어 (SIC/XE 전용) : CLEAR\n"),
            std::string::npos)
      << refused.err;
}

TEST_F(Sicasm, ExplainPrintsWhyALineBecameItsCodeInsteadOfTheObjectProgram) {
  Outcome r = Command("--optable '" SICXE_SOURCE_DIR "/examples/OPTABLE.tab' --explain 33 '" SICXE_SOURCE_DIR
                      "/examples/copy.sxe'");
  EXPECT_EQ(r.status, 0) << r.err;
  // The numbers can be followed by hand. The instruction at 104E is three bytes long, so PC is
  // 1051, and 0036 - 1051 is -4123 in decimal, below the -2048 that PC-relative addressing
  // reaches. From the base, 0036 - 0033 gives 003. OPCODE 54 with n and i set is 57, and x and b
  // make the C of 57C003.
  EXPECT_EQ(r.out,
            "33번 라인 : STCH BUFFER,X\n"
            "위치 (LOCCTR) : 104E\n"
            "명령어 STCH : OPCODE 54, 3형식\n"
            "단순 주소 지정 (n=1 i=1) : 목표 주소의 내용이 피연산자입니다.\n"
            ",X : 인덱스 주소 지정 (x=1) : 실행할 때 X 레지스터의 값이 목표 주소에 더해집니다.\n"
            "n=1 i=1 x=1 b=1 p=0 e=0\n"
            "목표 주소 : BUFFER = 0036\n"
            "PC 상대 주소 지정 불가 : 변위 = 목표 주소 - PC = -4123, -2048…2047 범위 밖입니다 (PC = 1051)\n"
            "베이스 상대 주소 지정 (b=1) : BASE = 0033 (4번 라인 BASE LENGTH), 변위 = 003\n"
            "목적 코드 : 57C003\n");

  // A line in error is explained too; the status still says the source has errors.
  Outcome error = Assemble("P START 0\n LDA #1\n END P\n", "--sic --explain 2");
  EXPECT_EQ(error.status, 1);
  EXPECT_NE(error.out.find("오류 : SIC 모드에서 쓸 수 없는 즉시 주소 지정 (#) : #1\n기대한 것 : "), std::string::npos)
      << error.out;

  Outcome beyond = Assemble("P START 0\n END P\n", "--explain 3");
  EXPECT_EQ(beyond.status, 2);
  EXPECT_EQ(beyond.out, "");
  EXPECT_NE(beyond.err.find("prog.sxe:3: 설명할 라인이 없습니다 : 3"), std::string::npos) << beyond.err;

  // Assemble puts prog.sxe after a bare --explain, so in the last case the source name is taken
  // for the line number and refused like x.
  for (const char* bad : {"--explain 0", "--explain x", "--explain"}) {
    Outcome usage = Assemble("P START 0\n END P\n", bad);
    EXPECT_EQ(usage.status, 2) << bad;
    EXPECT_NE(usage.err.find("--explain needs a source line number"), std::string::npos) << bad;
  }
}

TEST_F(Sicasm, ErrorsAsSourceLineMessages) {
  // Every error on its own line as SOURCE:LINE: message, then the summary; no object program.
  Outcome errors = Assemble("P START 0\n FOO\nL2 FOO\n LDA\n END\n", "--listing p.lst");
  EXPECT_EQ(errors.status, 1);
  EXPECT_EQ(errors.out, "");
  // The whole error output is compared, so the order, the count and the absence of any other line
  // are checked together.
  EXPECT_EQ(errors.err,
            "prog.sxe:2: 유효하지 않은 OPCODE : FOO\nprog.sxe:3: 유효하지 않은 OPCODE : FOO\n"
            "prog.sxe:4: LDA에 피연산자가 없습니다.\nError 총 3개\n목적코드 길이 : 0000\n");
  EXPECT_TRUE(fs::exists(dir / "p.lst"));  // the listing shows where it stopped

  Outcome pass2 = Assemble("P START 0\n LDA NOWHERE\n WORD 99999999\n END\n", "-o p.obj --listing p.lst");
  EXPECT_EQ(pass2.status, 1);
  // These two errors need more than the operation's name: NOWHERE is looked up as a symbol, and
  // 99999999 does not fit the 24 bits of a word.
  EXPECT_NE(pass2.err.find("prog.sxe:2: NOWHERE가 정의되지 않았습니다.\nprog.sxe:3: WORD 값 범위 초과 : 99999999\n"),
            std::string::npos)
      << pass2.err;
  EXPECT_FALSE(fs::exists(dir / "p.obj"));
  // p.lst is left over from the run above, so the exact text also shows that it was replaced. The
  // two lines in error are not in it.
  EXPECT_EQ(Slurp(dir / "p.lst"), "0000 \tP START 0\n\t END\n");

  Outcome conversion = Assemble("P START 0\n RESW 1O\n END\n");
  EXPECT_EQ(conversion.status, 1);
  // Here the conversion message is the whole error output, without the summary lines that follow
  // other errors.
  EXPECT_EQ(conversion.err, "prog.sxe:2: '1O' is not a valid integer value\n");

  // A name is no conversion error: undefined, it is an error line like any other.
  Outcome undefined = Assemble("P START 0\n RESW TEN\n END\n");
  EXPECT_EQ(undefined.status, 1);
  EXPECT_NE(undefined.err.find("prog.sxe:2: TEN가 정의되지 않았습니다."), std::string::npos) << undefined.err;
}

TEST_F(Sicasm, ObjectFileAndTrace) {
  // Operations are recognised in small letters, while the program name keeps its case in the
  // header. The words after the full stop are a comment, so RSUB has no operand.
  Outcome r = Assemble("p start 0\n rsub . back\n end\n", "-o p.obj --trace p.trc");
  EXPECT_EQ(r.status, 0) << r.err;
  // With -o the object program goes to the file, and nothing may be left for standard output.
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Slurp(dir / "p.obj"), "Hp     000000000003\nT000000034F0000\nE000000\n");
  // Each line read appears as written, followed by the parts found in it. The operations are shown
  // in capitals even though the source has them small.
  EXPECT_EQ(Slurp(dir / "p.trc"),
            "==========================\np start 0\n-----------------------\n# LABEL  = p\n# OPCODE = START\n"
            "# OPERAND= 0\n==========================\nrsub . back\n-----------------------\n@ LABEL   = \n"
            "@ OPCODE  = RSUB\n@ OPERAND = \n==========================\nend\n-----------------------\n"
            "@ LABEL   = \n@ OPCODE  = END\n@ OPERAND = \n  0000  4F0000\t\n");
}

TEST_F(Sicasm, BuiltInTableWhenNoneIsGiven) {
  Write("prog.sxe", "P START 0\n FIX\n END\n");
  Outcome r = Command("prog.sxe");  // no OPTABLE.tab in the current folder
  EXPECT_EQ(r.status, 0) << r.err;
  // FIX is a one-byte instruction, so the whole program is the single byte C4.
  EXPECT_EQ(r.out, "HP     000000000001\nT00000001C4\nE000000\n");
  // The first and the last occurrence are the same when the text appears once. They would also be
  // equal if it were absent, which the next check rules out.
  EXPECT_EQ(r.err.find("built-in operation table"), r.err.rfind("built-in operation table"));  // said once
  EXPECT_NE(r.err.find("built-in operation table"), std::string::npos) << r.err;
  Outcome missing = Command("--optable none.tab prog.sxe");  // a table asked for by name must exist
  EXPECT_EQ(missing.status, 2);
}

TEST_F(Sicasm, UsageErrors) {
  EXPECT_EQ(Command("").status, 2);
  EXPECT_EQ(Command("--bogus x.sxe").status, 2);
  EXPECT_EQ(Command("a.sxe b.sxe").status, 2);
  // The table exists, so only the missing source can be what fails here, and the message must name
  // it.
  Outcome missingSource = Command("--optable '" SICXE_SOURCE_DIR "/examples/OPTABLE.tab' nothing.sxe");
  EXPECT_EQ(missingSource.status, 2);
  EXPECT_NE(missingSource.err.find("nothing.sxe"), std::string::npos);
  EXPECT_EQ(Command("prog.sxe -o").status, 2);
  // Help that was asked for is no error: it goes to standard output with status 0.
  Outcome help = Command("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--listing"), std::string::npos);
}

TEST_F(Sicasm, TableFromTheCurrentFolder) {
  fs::copy_file(SICXE_SOURCE_DIR "/examples/OPTABLE.tab", dir / "OPTABLE.tab");
  Write("prog.sxe", "P START 0\n RSUB\n END\n");
  // Called without Assemble, which would name the table and so skip the search in the current
  // folder.
  Outcome r = Command("prog.sxe");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "HP     000000000003\nT000000034F0000\nE000000\n");
}

TEST_F(Sicasm, Utf8SourceIsReadAsTheWorkbenchReadsIt) {
  // The listing is written in the source's encoding: a Korean comment stays UTF-8 or CP949.
  Outcome utf8 = Assemble("\xEF\xBB\xBFP START 0\n. 주석\n RSUB\n END\n", "--listing u.lst");
  EXPECT_EQ(utf8.status, 0) << utf8.err;
  EXPECT_NE(Slurp(dir / "u.lst").find("\t. 주석\n"), std::string::npos);
  Outcome cp949 = Assemble("P START 0\n. \xC1\xD6\xBC\xAE\n RSUB\n END\n", "--listing c.lst");
  EXPECT_EQ(cp949.status, 0) << cp949.err;
  // The comment must come back in the code page 949 bytes it was written in, not converted to
  // UTF-8.
  EXPECT_NE(Slurp(dir / "c.lst").find("\t. \xC1\xD6\xBC\xAE\n"), std::string::npos);
  // Characters code page 949 lacks: kept byte for byte in comments, in the listing and the trace;
  // refused on their line where they would become object code.
  Outcome lacking =
      Assemble("P START 0 . \xC4\x8D\xC5\xBE\n. \xF0\x9F\x98\x80 \xEA\xB0\x80\n RSUB \xE2\x9C\x93\n END\n",
               "--listing e.lst --trace e.trc");
  EXPECT_EQ(lacking.status, 0) << lacking.err;
  const std::string listing = Slurp(dir / "e.lst"), trace = Slurp(dir / "e.trc");
  for (const char* kept : {"P START 0 . \xC4\x8D\xC5\xBE", "\t. \xF0\x9F\x98\x80 \xEA\xB0\x80", " RSUB \xE2\x9C\x93"}) {
    EXPECT_NE(listing.find(kept), std::string::npos) << kept;
    // The trace prints lines without their leading blanks, so these are skipped before searching:
    // one character for the RSUB line, none for the START line.
    EXPECT_NE(trace.find(kept + std::strspn(kept, " \t")), std::string::npos) << kept;  // trimmed there
  }
  Outcome constant = Assemble("P START 0\n BYTE C'\xF0\x9F\x98\x80'\n END\n");
  // The same character was accepted in a comment above. In a BYTE constant it would have to become
  // object code, and that makes it an error.
  EXPECT_EQ(constant.status, 1);
  EXPECT_NE(constant.err.find("prog.sxe:2: 코드 페이지 949에 없는 문자가 있습니다 : C'\xF0\x9F\x98\x80'"),
            std::string::npos)
      << constant.err;
}

TEST_F(Sicasm, InputThatIsNotASourceEndsWithAMessage) {
  // A single line of 100000 letters, an empty file, and a literal of 100000 characters.
  const std::string kinds[] = {std::string(100000, 'A'), "",
                               "P START 0\n LDA =C'" + std::string(100000, 'Z') + "'\n END\n"};
  for (const std::string& bytes : kinds) {
    Outcome r = Assemble(bytes);
    // Whether such input counts as an error is left open. A crash fails either way, as -1 or as
    // the shell's 128 plus the signal number. The error output is cut to 200 characters because it
    // may repeat the long input.
    EXPECT_TRUE(r.status == 0 || r.status == 1) << r.status << r.err.substr(0, 200);
    EXPECT_FALSE(r.err.empty());
  }
}

TEST_F(Sicasm, ExpandPrintsTheExpandedSourceAndStops) {
  // In the expansion the definition disappears, the invocation stays as a comment, and its label L
  // moves to the first line of the body.
  const std::string source = "P START 0\nM MACRO &A\n LDA &A\n MEND\nL M =C'아'\n END\n";
  Outcome r = Assemble(source, "--expand");
  EXPECT_EQ(r.status, 0) << r.err;
  // The source was UTF-8, and so is what is printed.
  EXPECT_EQ(r.out, "P START 0\n.L M =C'아'\nL LDA =C'아'\n END\n");
  // Nothing is assembled, so the summary of errors and code length must be missing too.
  EXPECT_EQ(r.err, "");

  // The processor's errors as the passes' are reported; no object program.
  r = Assemble("M MACRO &A\n MEND\n M 1,2\n", "--expand");
  EXPECT_EQ(r.status, 1);
  // The invocation has two arguments for one parameter. It is still printed as a comment, but no
  // body follows it.
  EXPECT_EQ(r.out, ". M 1,2\n");
  EXPECT_EQ(r.err, "prog.sxe:3: 인자가 너무 많습니다 : M\n");

  // Without --expand the expansion is assembled: the error names the invocation's line.
  r = Assemble("P START 0\nM MACRO &A\n LDA &A\n MEND\n M NOWHERE\n END\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("prog.sxe:5: NOWHERE"), std::string::npos) << r.err;
}

}  // namespace
