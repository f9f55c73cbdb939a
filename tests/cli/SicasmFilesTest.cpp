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

#include "CommandOutcome.h"
#include "optable/TempDir.h"

namespace {

namespace fs = std::filesystem;

// No operand here needs an address, so the expected object program has no modification record.
constexpr const char* kProgram = "P START 1000\n LDA #3\n RSUB\n END\n";
// LDA #3 gives 010003 and RSUB gives 4F0000: two instructions of three bytes, hence the length
// 000006 in the header and 06 in the text record. The name P is padded to six columns.
constexpr const char* kObject = "HP     001000000006\nT001000060100034F0000\nE001000\n";

// Runs sicasm in a folder that already holds a table and a good source. Tests add their own files,
// pass redirections along with the arguments, and then look at the files themselves.
class SicasmFiles : public testing::Test {
 protected:
  TempDir dir;

  void SetUp() override {
    // With the table in the current folder, the command lines need no --optable. A copy also lets
    // a test name the table as an output without putting the example at stake.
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
    // The arguments come before 2>err.txt and may hold redirections of their own. The text sits
    // inside bash -c "...", so double quotes, dollar signs or backquotes in it would be taken by
    // the outer shell. Bash is named because one test uses <(...), which a plain sh need not know.
    const std::string cmd =
        "cd '" + dir.Path().string() + "' && '" SICXE_BINARY_DIR "/cli/sicasm' " + args + " 2>err.txt";
    const int rc = std::system(("bash -c \"" + cmd + "\"").c_str());
    // Standard output is not collected, since each test decides where it goes; one that wants it
    // redirects to a file and calls Read.
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, "", Read("err.txt")};
  }
};

TEST_F(SicasmFiles, ClosedStandardOutputIsAFailureAndTheListingIsStillWritten) {
  // The shell's >&- starts sicasm with descriptor 1 closed. The failure to write the object
  // program must show in the status, yet must not cost the user the listing.
  const Outcome r = Sicasm("--listing p.lst prog.sxe >&-");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("파일을 저장하지 못했습니다 : <stdout>"), std::string::npos) << r.err;
  EXPECT_NE(Read("p.lst").find("LDA #3"), std::string::npos);
}

TEST_F(SicasmFiles, FullDeviceOnStandardOutputIsAFailure) {
  // Writes to /dev/full fail with "no space left on device", which gives a full disk without
  // filling one.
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
  // FOO is no operation, so the run ends with status 1, a source error, rather than 2 as for files
  // that cannot be read or written.
  Write("bad.sxe", "P START 0\n FOO\n END\n");
  const Outcome r = Sicasm("--listing p.lst bad.sxe >/dev/null");
  EXPECT_EQ(r.status, 1);
  // An exact comparison: the old text must be neither replaced nor added to.
  EXPECT_EQ(Read("p.lst"), "the old listing\n");
}

// A listing into a pipe or a device is written through it, never replaced by a file: a pipe that
// nobody reads and a full device are failures, and the thing stays what it was.
TEST_F(SicasmFiles, ListingIntoAFifoOrDeviceIsWrittenThroughIt) {
  ASSERT_EQ(mkfifo((dir.Path() / "fifo").c_str(), 0644), 0);
  // Nobody has the pipe open for reading. An ordinary blocking open for writing would wait here
  // for ever, so the test also shows that sicasm gives up instead of hanging.
  const Outcome r = Sicasm("--listing fifo prog.sxe >/dev/null");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("파일을 저장하지 못했습니다 : fifo (읽는 프로그램이 없습니다)"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_fifo(dir.Path() / "fifo"));
  // The shell holds the pipe open for reading (read-write, so opening it does not wait), runs
  // sicasm, then reads what came through.
  const std::string withReader =
      "cd '" + dir.Path().string() +
      "' && exec 3<>fifo && '" SICXE_BINARY_DIR
      "/cli/sicasm' --listing fifo prog.sxe >/dev/null 2>err.txt && head -n 2 <&3 >from-fifo.txt";
  // The commands are joined by &&, so status 0 needs sicasm to succeed as well. Descriptor 3 is
  // itself a writer, so the pipe never reports end of file; head stops after two lines, and the
  // second is the LDA line looked for next.
  EXPECT_EQ(std::system(withReader.c_str()), 0) << Read("err.txt");
  EXPECT_NE(Read("from-fifo.txt").find("LDA #3"), std::string::npos);
  EXPECT_TRUE(fs::is_fifo(dir.Path() / "fifo"));
  // Making a device node needs privileges, so this part runs only where mknod succeeds. With a
  // node in the test folder, a listing that replaced its target would hit this node and not the
  // system's /dev/full.
  if (mknod((dir.Path() / "dev").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) {  // a full device
    const Outcome full = Sicasm("--listing dev prog.sxe >/dev/null");
    EXPECT_EQ(full.status, 2);
    EXPECT_NE(full.err.find("디스크 공간이 부족합니다"), std::string::npos) << full.err;
    EXPECT_TRUE(fs::is_character_file(dir.Path() / "dev"));
  }
}

// Outputs named as open descriptors are written through them as the shell opened them.
TEST_F(SicasmFiles, DescriptorPathsAppendWhereTheShellAppends) {
  Write("build.log", "earlier\n");
  // Three names for descriptor 1, then a symbolic link that leads to the first of them.
  for (const char* name : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1", "out-link"}) {
    SCOPED_TRACE(name);
    // create_symlink fails if the name exists, so the link of the previous round goes first. In
    // the first round there is nothing to remove, which is no error.
    fs::remove(dir.Path() / "out-link");
    fs::create_symlink("/dev/stdout", dir.Path() / "out-link");
    Write("build.log", "earlier\n");
    // The shell opens the log with >>. Truncating it, or replacing it by a new file, would lose
    // the "earlier" line that the comparison expects in front of the object program.
    const Outcome r = Sicasm(std::string("-o ") + name + " prog.sxe >>build.log");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Read("build.log"), std::string("earlier\n") + kObject);
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "out-link"));
  }
  // The log is not reset here: it still holds the last round's text, and the listing must land
  // behind that through descriptor 3.
  const Outcome listing = Sicasm("--listing /dev/fd/3 -o p.obj prog.sxe 3>>build.log");
  EXPECT_EQ(listing.status, 0) << listing.err;
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // log begins with this text.
  EXPECT_EQ(Read("build.log").rfind(std::string("earlier\n") + kObject, 0), 0u);
  EXPECT_NE(Read("build.log").find("LDA #3"), std::string::npos);
  EXPECT_EQ(Read("p.obj"), kObject);
}

// Command lines whose outputs would destroy an input or each other: refused before anything is
// written, naming both files, and every file stays as it was.
struct Clash {
  // Becomes the end of the test's name, where GoogleTest allows only letters, digits and
  // underscores.
  const char* name;
  const char* args;
  // Searched for as a part of the error output, so other text may stand around it.
  const char* message;
};

// Adds the parameter to the file fixture, so SetUp and the helpers apply to every row.
class SicasmClashes : public SicasmFiles, public testing::WithParamInterface<Clash> {};

// Every row gets the same files, whichever of them it names, and all are checked after the run.
TEST_P(SicasmClashes, AreRefusedAndKeepEveryFile) {
  Write("build.log", "earlier\n");
  Write("old.obj", "an old object\n");
  fs::create_symlink("prog.sxe", dir.Path() / "link.sxe");
  // A hard link is a second name for the same file and does not show that it is one. Comparing
  // names or following links cannot find this clash; the identity of the files must be compared.
  fs::create_hard_link(dir.Path() / "prog.sxe", dir.Path() / "hard.sxe");
  const std::string table = Read("OPTABLE.tab");
  const Outcome r = Sicasm(GetParam().args);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
  EXPECT_EQ(Read("prog.sxe"), kProgram);
  EXPECT_EQ(Read("OPTABLE.tab"), table);
  EXPECT_EQ(Read("build.log"), "earlier\n");
  EXPECT_EQ(Read("old.obj"), "an old object\n");
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "link.sxe"));
  // Some rows also name an output that would be fine by itself, such as p.obj. It must not appear
  // either, as the whole command line is refused.
  for (const char* product : {"a.out", "a.lst", "p.obj"}) EXPECT_FALSE(fs::exists(dir.Path() / product)) << product;
  // No file with the temporary marker in its name may stay behind after a refusal.
  for (const auto& entry : fs::directory_iterator(dir.Path()))
    EXPECT_EQ(entry.path().string().find(".tmp~"), std::string::npos) << entry.path();
}

// Rows that redirect onto a source or listing use >>, because the shell would empty the file with
// > before sicasm starts. In two_outputs_not_there_yet neither file exists, so there is no file
// identity to compare, and a.out and ./a.out differ as text. The row object_is_the_table gives no
// --optable: the table found in the current folder is protected like a named one. The last three
// rows pass an empty argument, which survives the outer double quotes as ''.
INSTANTIATE_TEST_SUITE_P(
    Table, SicasmClashes,
    testing::Values(
        Clash{"object_is_the_source", "-o prog.sxe prog.sxe", "-o prog.sxe is the same file as the source prog.sxe"},
        Clash{"listing_through_a_link", "--listing link.sxe prog.sxe",
              "--listing link.sxe is the same file as the source prog.sxe"},
        Clash{"trace_is_a_hard_link", "--trace hard.sxe prog.sxe",
              "--trace hard.sxe is the same file as the source prog.sxe"},
        Clash{"source_through_a_link", "-o prog.sxe link.sxe", "-o prog.sxe is the same file as the source link.sxe"},
        Clash{"object_is_the_table", "-o OPTABLE.tab prog.sxe",
              "-o OPTABLE.tab is the same file as the operation table OPTABLE.tab"},
        Clash{"listing_is_the_named_table", "--optable OPTABLE.tab --listing ./OPTABLE.tab prog.sxe",
              "--listing ./OPTABLE.tab is the same file as the operation table OPTABLE.tab"},
        Clash{"two_outputs_not_there_yet", "-o a.out --listing ./a.out prog.sxe",
              "-o a.out is the same file as --listing ./a.out"},
        Clash{"listing_and_trace", "--listing old.obj --trace old.obj -o p.obj prog.sxe",
              "--trace old.obj is the same file as --listing old.obj"},
        Clash{"standard_output_appends_to_the_source", "prog.sxe >>prog.sxe",
              "standard output is the same file as the source prog.sxe"},
        Clash{"standard_output_is_the_listing", "--listing build.log prog.sxe >>build.log",
              "standard output is the same file as --listing build.log"},
        Clash{"dev_stdout_is_the_source", "-o /dev/stdout prog.sxe >>prog.sxe",
              "-o /dev/stdout is the same file as the source prog.sxe"},
        Clash{"descriptor_is_the_listing", "--listing old.obj --trace /dev/fd/3 -o p.obj prog.sxe 3>>old.obj",
              "--trace /dev/fd/3 is the same file as --listing old.obj"},
        Clash{"empty_object_name", "-o '' prog.sxe", "empty file name after -o"},
        Clash{"empty_listing_name", "--listing '' prog.sxe", "empty file name after --listing"},
        Clash{"empty_trace_name", "--trace '' prog.sxe", "empty file name after --trace"}),
    [](const testing::TestParamInfo<Clash>& info) { return std::string(info.param.name); });

// A failed assembly leaves no object program at -o: an old one would be run as if it were this
// source's. Only a regular file at that very name goes; a link and what it names stay.
TEST_F(SicasmFiles, FailedAssemblyRemovesTheOldObjectProgram) {
  Write("bad.sxe", "P START 0\n FOO\n END\n");
  Write("p.obj", "HOLD   000000000000\nE000000\n");
  // Status 1 with -o: the source was read but has an error, and the old object program has to go.
  Outcome r = Sicasm("-o p.obj bad.sxe");
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(fs::exists(dir.Path() / "p.obj"));
  EXPECT_NE(r.err.find("이전 목적 프로그램을 지웠습니다 : p.obj"), std::string::npos) << r.err;

  Write("target.obj", "HOLD   000000000000\nE000000\n");
  fs::create_symlink("target.obj", dir.Path() / "linked.obj");
  // Here the name at -o is a link, so neither the link nor the object program behind it may be
  // removed.
  r = Sicasm("-o linked.obj bad.sxe");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "linked.obj"));
  EXPECT_EQ(Read("target.obj"), "HOLD   000000000000\nE000000\n");

  Write("p.obj", "HOLD   000000000000\nE000000\n");
  // A source that cannot be read gives status 2 instead of 1, but the old object program goes all
  // the same.
  r = Sicasm("-o p.obj missing.sxe");
  EXPECT_EQ(r.status, 2);
  EXPECT_FALSE(fs::exists(dir.Path() / "p.obj"));

  // The name is free by now, so this shows that a good run creates the file afresh.
  r = Sicasm("-o p.obj prog.sxe");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Read("p.obj"), kObject);
}

struct Refusal {
  const char* name;
  // Pasted unquoted into the shell command in front of the redirection.
  std::string source;  // the argument
  const char* message;
};

class SicasmRefuses : public SicasmFiles, public testing::WithParamInterface<Refusal> {};

// All the bad inputs are made for each row, though a row names just one of them.
TEST_P(SicasmRefuses, WithAMessageAndWithoutReadingIt) {
  fs::create_directory(dir.Path() / "folder");
  std::ofstream(dir.Path() / "huge.sxe").close();
  // One byte more than 50 MiB, that is 52428801 bytes.
  fs::resize_file(dir.Path() / "huge.sxe", 50u * 1024 * 1024 + 1);  // sparse: no disk taken
  // The length is given because the text contains a zero byte, at which a plain C string would
  // end: ten bytes for the first line, the zero and a newline make 12.
  Write("nul.sxe", std::string("P START 0\n\0\n", 12));
  Write("unassigned.sxe", "P START 0\n. \xB0\xA1\xC9\xA1\n END\n");
  // The first character is complete UTF-8 in bytes 3 to 5. After a space, the second starts at
  // byte 7 and breaks off after two of its three bytes.
  Write("broken.sxe", "P START 0\n. \xEA\xB0\x80 \xEA\xB0\n END\n");
  const Outcome r = Sicasm(GetParam().source + " >out.txt");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
  // The shell has created out.txt before sicasm starts, so it exists in every row and must still
  // be empty.
  EXPECT_EQ(Read("out.txt"), "");
}

// /dev/zero never ends, so reading it to the end before deciding would never finish. The messages
// name the line and the byte within it, both counted from 1, followed by the offending bytes in
// hexadecimal.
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
  // Bash replaces <(...) by the path of a pipe. Such a source is no regular file and has no size
  // to ask for beforehand, yet it must be accepted, unlike /dev/zero.
  const Outcome r = Sicasm("<(cat prog.sxe) >out.txt");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Read("out.txt"), kObject);
}

// A 3 GB table costs what its 99 records take: the run stays within a few megabytes.
TEST_F(SicasmFiles, HugeTableIsReadOnlyAsFarAsItIsUsed) {
  fs::copy_file(dir.Path() / "OPTABLE.tab", dir.Path() / "big.tab");
  // Growing the file adds zero bytes without writing them, so it takes hardly any disk. The size
  // is above 2147483647, the largest signed 32-bit number, and the message must still print it in
  // full.
  fs::resize_file(dir.Path() / "big.tab", 3000000000ull);
  const Outcome r = Sicasm("--optable big.tab prog.sxe >out.txt");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Read("out.txt"), kObject);
  EXPECT_NE(r.err.find("(3000000000)"), std::string::npos) << r.err;
  rusage usage{};
  // This gives the peak of the largest child waited for so far, not of the last run alone. Earlier
  // tests in the same process count too, so a hungry one among them could break the limit here.
  getrusage(RUSAGE_CHILDREN, &usage);
  // Linux reports ru_maxrss in kilobytes, so the limit is 200 MiB, far below the 3 GB of the
  // table.
  EXPECT_LT(usage.ru_maxrss, 200 * 1024) << "kilobytes";
}

}  // namespace
