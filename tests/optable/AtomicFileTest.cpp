// The one writer: whatever stands at the target's name, the old bytes survive every failure, a
// link is followed, and what is not a regular file is refused.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "AtomicFile.h"
#include "EndingSignals.h"
#include "TempDir.h"
#include "Texts.h"

namespace {

namespace fs = std::filesystem;

const std::string kOld = "old bytes\n";
// Larger than the 1024-byte limit set in the full-disk test, and different from kOld in length and
// content, so a mixture of the two would be noticed.
const std::string kNew = std::string(2400, 'n');

// Returns the content or, if the path cannot be read, a marker with the reason. That lets a test
// compare before and after even for a missing name or a folder.
std::string Slurp(const std::string& path) {
  std::string bytes, error;
  return ReadWholeFile(path, bytes, error) ? bytes : "<unreadable: " + error + ">";
}

// Creates starting files with the writer that is being tested. A failed ASSERT leaves only this
// function, not the caller. A new file gets the default mode, so cases that need another one call
// chmod afterwards.
void Put(const std::string& path, const std::string& bytes) {
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, bytes, error)) << error;
}

// Permission bits without the file type, following links; 0 if the file cannot be examined.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The effective user is what the system checks for file access, so this decides whether the
// read-only cases can succeed.
bool IsRoot() { return geteuid() == 0; }

// Every name in the folder: a failed or a successful write leaves no temporary file behind.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // A directory is listed in no particular order, so the names are sorted to make two listings
  // comparable.
  std::sort(names.begin(), names.end());
  return names;
}

// One situation at the target's name. The parts that depend on the test's own folder or on the
// user are functions, because neither is known when the table is built.
struct WriterCase {
  const char* name;
  // Prepares the folder; returns the path to write to.
  std::function<std::string(TempDir&)> setUp;
  // Whether the write must succeed (may depend on root).
  std::function<bool()> succeeds;
  // Looked at only when the write must fail; cases that always succeed leave it empty.
  std::string_view reason;  // part of the error on failure
  // What else must hold afterwards.
  std::function<void(TempDir&)> check;
};

// gtest finds this by argument type and prints the case's name instead of the raw bytes of the
// struct.
void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

// For the table only: the tests written with plain TEST(Writer, ...) do not use this class.
class Writer : public testing::TestWithParam<WriterCase> {};

// Prepares the folder, writes once, and then requires either the new bytes in full or the old
// state with a reason.
TEST_P(Writer, KeepsTheOldBytesOrWritesWhole) {
  const WriterCase& c = GetParam();
  TempDir dir;
  const std::string path = c.setUp(dir);
  const std::string before = Slurp(path);
  // Taken after setUp, so links and files planted by the case are part of the expected listing.
  const auto namesBefore = Names(dir.Path());
  std::string error;
  const bool ok = WriteFileAtomically(path, kNew, error);
  // One case takes write permission from the folder. It is given back before the checks, since
  // names cannot be removed from a folder that is not writable.
  fs::permissions(dir.Path(), fs::perms::owner_all, fs::perm_options::add);
  if (c.succeeds()) {
    EXPECT_TRUE(ok) << error;
    EXPECT_EQ(Slurp(path), kNew);
  } else {
    EXPECT_FALSE(ok);
    EXPECT_EQ(Slurp(path), before);
    // The reason is searched for, because the error may hold more text around it.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(Names(dir.Path()), namesBefore) << "a temporary file was left";
  }
  // nullptr gives an empty std::function; calling that would throw.
  if (c.check) c.check(dir);
}

bool Always() { return true; }
bool Never() { return false; }

INSTANTIATE_TEST_SUITE_P(
    Table, Writer,
    testing::Values(
        WriterCase{"new_file_gets_the_default_mode",
                   [](TempDir& d) { return d.File("new.tab"); },
                   Always,
                   {},
                   [](TempDir& d) {
                     // The mask can be read only by setting it, so it is set to 0 and put back at
                     // once. With a mask of 022 the expected mode is 0666 & ~022 = 0644.
                     const mode_t mask = umask(0);
                     umask(mask);
                     EXPECT_EQ(ModeOf(d.File("new.tab")), 0666 & ~mask);
                   }},
        WriterCase{"mode_0640_is_kept",
                   [](TempDir& d) {
                     Put(d.File("t"), kOld);
                     // The new content must not bring the default mode with it: 0640 has to
                     // survive the write.
                     chmod(d.File("t").c_str(), 0640);
                     return d.File("t");
                   },
                   Always,
                   {},
                   [](TempDir& d) { EXPECT_EQ(ModeOf(d.File("t")), 0640u); }},
        // Root may write a read-only file; it stays read-only. Anyone else is refused.
        WriterCase{"read_only_file",
                   [](TempDir& d) {
                     Put(d.File("t"), kOld);
                     // The folder stays writable, so for an ordinary user only the file's own mode
                     // can be the ground for refusal.
                     chmod(d.File("t").c_str(), 0444);
                     return d.File("t");
                   },
                   IsRoot, Txt::ReasonNoPermission, [](TempDir& d) { EXPECT_EQ(ModeOf(d.File("t")), 0444u); }},
        WriterCase{"read_only_folder",
                   [](TempDir& d) {
                     Put(d.File("t"), kOld);
                     // Done after Put, which has to create the file first. The file itself is
                     // writable here, but no new name can be made beside it.
                     chmod(d.Path().c_str(), 0555);
                     return d.File("t");
                   },
                   IsRoot, Txt::ReasonNoPermission, nullptr},
        WriterCase{"symbolic_link_is_followed_and_stays",
                   [](TempDir& d) {
                     fs::create_directory(d.Path() / "real");
                     Put(d.File("real/t"), kOld);
                     // The link's text is relative and is resolved from the folder that holds the
                     // link, so it means real/t in this test folder.
                     fs::create_symlink("real/t", d.Path() / "link");
                     return d.File("link");
                   },
                   Always,
                   {},
                   [](TempDir& d) {
                     // is_symlink examines the link and not its target; replacing the link by a
                     // regular file would fail here even though the content read through it would
                     // be right.
                     EXPECT_TRUE(fs::is_symlink(d.Path() / "link"));
                     EXPECT_EQ(Slurp(d.File("real/t")), kNew);
                   }},
        WriterCase{"dangling_link_creates_the_file_it_names",
                   [](TempDir& d) {
                     // The file "made" does not exist yet, so the write must create it under that
                     // name and leave the link as it is.
                     fs::create_symlink("made", d.Path() / "link");
                     return d.File("link");
                   },
                   Always,
                   {},
                   [](TempDir& d) {
                     EXPECT_TRUE(fs::is_symlink(d.Path() / "link"));
                     EXPECT_EQ(Slurp(d.File("made")), kNew);
                   }},
        WriterCase{"link_loop",
                   [](TempDir& d) {
                     // Each link names the other, so following them never reaches a file.
                     fs::create_symlink("b", d.Path() / "a");
                     fs::create_symlink("a", d.Path() / "b");
                     return d.File("a");
                   },
                   Never, Txt::ReasonLinkLoop, nullptr},
        // The old fixed temporary name, planted as a link to an unrelated file: nothing follows it.
        WriterCase{"pre_existing_temporary_name",
                   [](TempDir& d) {
                     Put(d.File("OPTABLE.tab"), kOld);
                     Put(d.File("victim"), "victim");
                     // If this name were opened for writing, the bytes would pass through the link
                     // into victim; the check below would then find something other than "victim".
                     fs::create_symlink("victim", d.Path() / "OPTABLE.tab.tmp~");
                     return d.File("OPTABLE.tab");
                   },
                   Always,
                   {},
                   [](TempDir& d) {
                     EXPECT_EQ(Slurp(d.File("victim")), "victim");
                     EXPECT_FALSE(fs::is_symlink(d.Path() / "OPTABLE.tab"));
                     EXPECT_TRUE(fs::is_symlink(d.Path() / "OPTABLE.tab.tmp~"));
                   }},
        WriterCase{"folder",
                   [](TempDir& d) {
                     fs::create_directory(d.Path() / "f");
                     return d.File("f");
                   },
                   Never, Txt::ReasonIsFolder, [](TempDir& d) { EXPECT_TRUE(fs::is_directory(d.Path() / "f")); }},
        WriterCase{"fifo",
                   [](TempDir& d) {
                     // Opening a FIFO can wait for a partner at the other end. Nobody is there in
                     // this case, so both Slurp and the write have to return without one.
                     mkfifo(d.File("p").c_str(), 0644);
                     return d.File("p");
                   },
                   Never, Txt::ReasonNotRegular, [](TempDir& d) { EXPECT_TRUE(fs::is_fifo(d.Path() / "p")); }},
        // A device node of our own (the null device's numbers), never the machine's /dev.
        WriterCase{"device",
                   [](TempDir& d) {
                     // Making a device node needs privileges. Where it is refused, a FIFO takes
                     // its place: it is no regular file either, so the same reason is expected.
                     if (mknod(d.File("dev").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                       mkfifo(d.File("dev").c_str(), 0666);
                     return d.File("dev");
                   },
                   Never, Txt::ReasonNotRegular,
                   [](TempDir& d) { EXPECT_FALSE(fs::is_regular_file(d.Path() / "dev")); }},
        // The name written gets the new bytes; the other name keeps the old file: nothing is lost.
        WriterCase{"hard_link",
                   [](TempDir& d) {
                     Put(d.File("t"), kOld);
                     chmod(d.File("t").c_str(), 0600);
                     // Both names stand for one file at this point. Overwriting it in place would
                     // change "other" as well, which the check on kOld rules out.
                     fs::create_hard_link(d.Path() / "t", d.Path() / "other");
                     return d.File("t");
                   },
                   Always,
                   {},
                   [](TempDir& d) {
                     EXPECT_EQ(Slurp(d.File("other")), kOld);
                     // The file now under this name is a different one from the original, yet it
                     // must carry the mode 0600.
                     EXPECT_EQ(ModeOf(d.File("t")), 0600u);
                   }},
        WriterCase{"missing_folder", [](TempDir& d) { return d.File("no/such/t"); }, Never, Txt::ReasonNotFound,
                   nullptr}),
    [](const testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.name); });

// A full disk: a file-size limit below the new file's size, in a child so the limit and the
// ignored signal cannot leak into other tests. The child reports through its exit status.
TEST(Writer, FullDiskKeepsTheOldFileAndSaysWhy) {
  TempDir dir;
  const std::string path = dir.File("OPTABLE.tab");
  Put(path, kOld);
  // The child inherits the folder and the old file, and its limit and signal setting end with it.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Going over the size limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write fail with an error that the writer can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit small{1024, 1024};
    // _exit skips destructors and exit handlers, so the child neither runs the destructor of its
    // copy of dir nor goes on into gtest's reporting.
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(10);
    std::string error;
    if (WriteFileAtomically(path, kNew, error)) _exit(11);
    // The message must contain the reason and begin with the step that failed: find returning 0
    // means a match at the very start.
    if (error.find(Txt::ReasonSizeLimit) == std::string::npos || error.find(Txt::StepWrite) != 0) _exit(12);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child ended by a signal has no exit status, so this comes before WEXITSTATUS.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no limit, 11: reported success, 12: wrong message";
  EXPECT_EQ(Slurp(path), kOld);
  // The partly written temporary file must be gone too.
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"OPTABLE.tab"});
}

TEST(Writer, OwnerIsKeptWhereTheSystemPermits) {
  if (!IsRoot()) GTEST_SKIP() << "only root may give a file to another owner";
  TempDir dir;
  const std::string path = dir.File("t");
  Put(path, kOld);
  // The ids need not belong to existing accounts. Both differ from root's, so a file simply
  // created by this process would not pass.
  ASSERT_EQ(chown(path.c_str(), 1234, 5678), 0);
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, kNew, error)) << error;
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 1234u);
  EXPECT_EQ(st.st_gid, 5678u);
}

TEST(Writer, StampOfTheWrittenFileIsTheFileOnDisk) {
  TempDir dir;
  const std::string path = dir.File("t");
  FileStamp written;
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, kOld, error, &written)) << error;
  EXPECT_TRUE(written.exists);
  // The stamp handed back by the writer must equal one taken from the path afterwards, so it has
  // to describe the file as it finally stands under its name.
  EXPECT_EQ(written, StampOf(path));
  EXPECT_EQ(written.size, kOld.size());
  // A missing file gives a stamp that says so, not an error.
  EXPECT_FALSE(StampOf(dir.File("absent")).exists);
}

// A path that cannot be read as a file, and the reason expected. setUp may ignore the folder and
// return a fixed path.
struct ReadCase {
  const char* name;
  std::function<std::string(TempDir&)> setUp;
  std::string_view reason;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class Reader : public testing::TestWithParam<ReadCase> {};

TEST_P(Reader, RefusesWhatIsNoFileWithTheReason) {
  TempDir dir;
  const std::string path = GetParam().setUp(dir);
  // Starts with content so that the last check proves a failed read clears the buffer.
  std::string bytes = "stale", error;
  bool more = false;
  EXPECT_FALSE(ReadFilePrefix(path, 100, bytes, more, error));
  // Compared whole, unlike the writer's errors: here the reason is the entire text.
  EXPECT_EQ(error, GetParam().reason);
  EXPECT_TRUE(bytes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Reader,
    testing::Values(ReadCase{"missing", [](TempDir& d) { return d.File("none"); }, Txt::ReasonNotFound},
                    ReadCase{"empty_name", [](TempDir&) { return std::string(); }, Txt::ReasonNotFound},
                    ReadCase{"folder",
                             [](TempDir& d) {
                               fs::create_directory(d.Path() / "f");
                               return d.File("f");
                             },
                             Txt::ReasonIsFolder},
                    ReadCase{"zero_device", [](TempDir&) { return std::string("/dev/zero"); }, Txt::ReasonNotRegular},
                    ReadCase{"link_loop",
                             [](TempDir& d) {
                               fs::create_symlink("b", d.Path() / "a");
                               fs::create_symlink("a", d.Path() / "b");
                               return d.File("a");
                             },
                             Txt::ReasonLinkLoop},
                    ReadCase{"path_through_a_file",
                             [](TempDir& d) {
                               // "plain" is a file, so "plain/t" fails because a part of the path
                               // is not a folder; that is told apart from a missing name.
                               Put(d.File("plain"), "x");
                               return d.File("plain/t");
                             },
                             Txt::ReasonNotFolder}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(Reader, StopsOneBytePastTheLimit) {
  TempDir dir;
  Put(dir.File("t"), "0123456789");
  std::string bytes, error;
  // Starts as true so that the first read has to set it to false. A file of exactly the limit's 10
  // bytes is complete; with a limit of 4 the first four bytes come back and more is set.
  bool more = true;
  ASSERT_TRUE(ReadFilePrefix(dir.File("t"), 10, bytes, more, error));
  EXPECT_EQ(bytes, "0123456789");
  EXPECT_FALSE(more);
  ASSERT_TRUE(ReadFilePrefix(dir.File("t"), 4, bytes, more, error));
  EXPECT_EQ(bytes, "0123");
  EXPECT_TRUE(more);
}

// A FIFO with a writer is read to its end (sicasm <(generator)); one without a writer reads as
// empty instead of waiting for ever.
TEST(Reader, FifoIsReadAndNeverHangs) {
  TempDir dir;
  const std::string fifo = dir.File("p");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string bytes, error;
  bool more = false;
  // Nobody has the FIFO open for writing, so this must return at once, as a success with no bytes.
  ASSERT_TRUE(ReadFilePrefix(fifo, 100, bytes, more, error)) << error;
  EXPECT_EQ(bytes, "");

  // A reader held open lets the writer in; the writer fills the pipe and goes, so the data waits
  // in the pipe with nobody writing any more, as when a generator has finished.
  const int keep = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(keep, 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Waits until someone has the FIFO open for reading, which the parent's descriptor already
    // provides.
    const int fd = open(fifo.c_str(), O_WRONLY);
    const std::string text(300, 'p');
    // 300 bytes fit into the pipe, so the write finishes although nobody is reading yet.
    _exit(fd >= 0 && write(fd, text.data(), text.size()) == 300 ? 0 : 1);
  }
  int status = 0;
  // Waiting first makes sure the writer has gone before the read begins.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(ReadFilePrefix(fifo, 1000, bytes, more, error)) << error;
  // Closed only after the read: a FIFO that nobody holds open loses the data waiting in it.
  close(keep);
  EXPECT_EQ(bytes, std::string(300, 'p'));
  EXPECT_FALSE(more);
}

// An ending signal that comes while the temporary file is being written removes it and ends the
// process by that signal; the old file stays. The writer is a child that writes large files over
// and over; the signal is sent once a temporary file is seen.
TEST(Writer, EndingSignalDuringAWriteRemovesTheTemporaryFile) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    TempDir dir;
    const std::string target = dir.File("out.lst");
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(target, kOld, error)) << error;
    // Only the child installs the handlers and receives the signal; the test process keeps its own
    // settings.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      EndCleanlyOnSignals();
      // 32 MiB keeps each write going long enough for the parent to catch a temporary file in the
      // folder.
      const std::string bytes(32 << 20, 'x');
      std::string why;
      // Never leaves the loop, so only the signal can end the child and it cannot run on into the
      // parent's checks.
      for (;;) WriteFileAtomically(target, bytes, why);
    }
    bool seen = false;
    // The number of polls is bounded, so the test fails instead of hanging if no temporary file
    // ever appears.
    for (int poll = 0; poll < 2000000 && !seen; ++poll)
      for (const auto& entry : fs::directory_iterator(dir.Path()))
        if (entry.path().string().find(".tmp~") != std::string::npos) seen = true;
    // Sent even if nothing was seen, since the child would otherwise run for ever and the wait
    // below would not return.
    kill(child, signal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(seen);
    // The child must die of the signal itself; exiting normally with some status would not count.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
      EXPECT_EQ(entry.path().string().find(".tmp~"), std::string::npos) << entry.path();
    // A write may have been completed before the signal arrived, so either content is accepted,
    // but only in full.
    const std::string now = Slurp(target);
    EXPECT_TRUE(now == kOld || now == std::string(32 << 20, 'x'));
  }
}

}  // namespace
