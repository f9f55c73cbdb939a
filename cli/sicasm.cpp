// sicasm: the two passes of the workbench without its window.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <charconv>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "Assembler.h"
#include "AtomicFile.h"
#include "BuiltinOpTable.h"
#include "ConversionError.h"
#include "EndingSignals.h"
#include "Explain.h"
#include "HugePages.h"
#include "LanguageOption.h"
#include "MacroProcessor.h"
#include "OpTableFile.h"
#include "OutputFile.h"
#include "Platform.h"
#include "SourceEncoding.h"
#include "SourceReader.h"
#include "Texts.h"
#include "Workspace.h"

namespace {

constexpr const char* kUsage =
    "usage: sicasm [--sic] [--explain LINE] [--optable FILE] [--listing FILE] [--trace FILE] [-o FILE]\n"
    "              SOURCE\n"
    "       sicasm [--optable FILE] --expand SOURCE\n"
    "Assembles a SIC/XE source with the two passes of the workbench; a source that defines\n"
    "macros is expanded first, and pass 1 reads the expansion.\n"
    "  --expand        write the expanded source to standard output and stop (errors of the\n"
    "                  macro processor go to standard error)\n"
    "  --explain LINE  print, instead of the object program, why source line LINE became what it\n"
    "                  became: operation code and format, n i x b p e, target, the PC or base and\n"
    "                  displacement and why the other addressing was refused, M records, literal\n"
    "                  pool, what a directive did to LOCCTR, errors and what was expected\n"
    "  --sic           assemble for the plain SIC machine: operation code, x bit and a 15-bit\n"
    "                  address; what only SIC/XE has (formats 1, 2 and 4, #, @, literals, BASE,\n"
    "                  the SIC/XE-only operations) is an error on its line\n"
    "  --optable FILE  operation table to use (default: OPTABLE.tab in the current directory,\n"
    "                  else the built-in table, the same as examples/OPTABLE.tab)\n"
    "  --listing FILE  also write the listing to FILE (also when the source has errors)\n"
    "  --trace FILE    also write the monitoring log (how each statement was split) to FILE\n"
    "  -o FILE         write the object program to FILE instead of standard output\n"
    "  --lang ko|en    the language of the messages, the listing's and the trace's texts\n"
    "                  (default: SICXE_LANG, else Korean)\n"
    "The object program (H, T, M, E records) is written only when the source has no error;\n"
    "otherwise an object program left at the -o FILE by an earlier run is removed.\n"
    "A FILE that is /dev/stdout, /dev/fd/N, a pipe or a terminal is written through as it is\n"
    "(appended to where the shell appends); no output may be the source, the operation table\n"
    "or another output.\n"
    "Errors go to standard error as SOURCE:LINE: message, then the summary of each pass.\n"
    "Pass 2 runs only when pass 1 reported no error. The listing and the trace are written in\n"
    "the source's encoding (UTF-8 or code page 949).\n"
    "Exit status: 0 no error; 1 the source has errors; 2 usage error, unreadable source or\n"
    "operation table, or a file that could not be written.\n";

constexpr const char* kDefaultTable = kOpTableFileName;

class TerminalPlatform : public Platform {
 public:
  void ShowMessage(std::string_view text, std::string_view) override { std::cerr << Cp949ToUtf8Lenient(text) << '\n'; }
};

struct Options {
  std::string optable, listing, trace, object, source;
  bool sic = false;
  std::int32_t explain = 0;  ///< the source line to explain; 0: none
  bool expand = false;
};

// A line number of the source: decimal digits, 1 or more.
bool ReadLineNumber(std::string_view text, std::int32_t& line) {
  if (text.empty() || text.size() > 9) return false;
  line = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    line = line * 10 + (c - '0');
  }
  return line >= 1;
}

// False (after a message) when the command line is not understood; `exit` then holds the status.
bool ParseOptions(int argc, char** argv, Options& o, int& exit) {
  bool haveSource = false;
  exit = 2;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      exit = 0;
      return false;
    }
    if (arg == "--sic") {
      o.sic = true;
      continue;
    }
    if (arg == "--explain") {
      if (i + 1 >= argc || !ReadLineNumber(argv[i + 1], o.explain)) {
        std::cerr << "sicasm: --explain needs a source line number (1 or more)\n" << kUsage;
        return false;
      }
      ++i;
      continue;
    }
    if (arg == "--expand") {
      o.expand = true;
      continue;
    }
    std::string* value = arg == "--optable"   ? &o.optable
                         : arg == "--listing" ? &o.listing
                         : arg == "--trace"   ? &o.trace
                         : arg == "-o"        ? &o.object
                                              : nullptr;
    if (value && i + 1 < argc) {
      *value = argv[++i];
      if (value->empty()) {
        std::cerr << "sicasm: empty file name after " << arg << "\n" << kUsage;
        return false;
      }
    } else if (value || (!arg.empty() && arg[0] == '-' && arg != "-")) {
      std::cerr << "sicasm: " << (value ? "missing file name after " : "unknown option ") << arg << "\n" << kUsage;
      return false;
    } else if (!haveSource) {
      o.source = arg;
      haveSource = true;
    } else {
      std::cerr << "sicasm: only one source may be given\n" << kUsage;
      return false;
    }
  }
  if (!haveSource) std::cerr << kUsage;
  return haveSource;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// The operation table: --optable, else OPTABLE.tab here, else the built-in one (said once).
bool LoadTable(Platform& platform, const Options& o, Workspace& ws) {
  if (o.optable.empty() && !FileExists(kDefaultTable)) {
    std::cerr << "sicasm: no " << kDefaultTable << " in the current folder; using the built-in operation table\n";
    DecodeOpTable(BuiltinOpTable(), ws.OPtab);
    return true;
  }
  const std::string path = o.optable.empty() ? kDefaultTable : o.optable;
  if (LoadOpTableFile(platform, path, ws.OPtab)) return true;
  std::cerr << "sicasm: " << path << ": cannot read the operation table\n";
  return false;
}

// The log as editors and build tools read it: an error line ("Error N번 라인 text") becomes
// "SOURCE:N: text", N and the text's place taken from the error the passes recorded with it; the
// summary lines stay as they are. Converted a megabyte at a time: one conversion per line cost
// more than the assembly itself for a source of ten million error lines, and standard error, which
// is unbuffered, is written a megabyte at a time too. The source's name is written as given.
void PrintLog(const std::string& source, const Workspace& ws) {
  constexpr std::size_t kPiece = 1 << 20;
  const std::vector<RecordedError>& errors = ws.Records.errors;
  std::vector<std::int32_t> numbers;  // the line each log line names; -1: none
  std::string texts, out;
  auto flush = [&] {
    const std::string utf8 = Cp949ToUtf8Lenient(texts);
    out.clear();
    std::size_t from = 0;
    char digits[16];
    for (const std::int32_t number : numbers) {
      const std::size_t end = utf8.find('\n', from);
      if (number >= 0) {
        const auto [last, ec] = std::to_chars(digits, digits + sizeof digits, number);
        out.append(source).append(":").append(digits, ec == std::errc() ? last : digits).append(": ");
      }
      out.append(utf8, from, end - from + 1);
      from = end + 1;
    }
    std::cerr.write(out.data(), static_cast<std::streamsize>(out.size()));
    numbers.clear();
    texts.clear();
  };
  std::size_t next = 0;  // the first error not yet met; the errors come in the log's order
  for (std::size_t i = 0; i < ws.MessageWindow.Count(); ++i) {
    const std::string_view line = ws.MessageWindow.FullLine(i);
    while (next < errors.size() && static_cast<std::size_t>(errors[next].logLine) < i) ++next;
    const bool error = next < errors.size() && static_cast<std::size_t>(errors[next].logLine) == i &&
                       errors[next].line >= 0 && errors[next].textAt <= line.size();
    // A line's text holds no line feed: each is one line of the log box.
    texts.append(error ? line.substr(errors[next].textAt) : line) += '\n';
    numbers.push_back(error ? errors[next].line : -1);
    if (texts.size() >= kPiece) flush();
  }
  if (!numbers.empty()) flush();
}

std::string LinesText(const TextBuffer& buffer) {
  std::string text = buffer.Text("\n");
  if (buffer.Count()) text += '\n';
  return text;
}

// "sicasm: 파일을 읽지 못했습니다 : x.sxe (파일이나 폴더가 없습니다)"; the name as the user gave it.
void ReportFile(std::string_view what, const std::string& name, std::string_view detail) {
  std::cerr << "sicasm: " << Cp949ToUtf8Lenient(what) << name << " (" << Cp949ToUtf8Lenient(detail) << ")\n";
}

// Writes a product file in the source's encoding; false after a message.
bool WriteProduct(const std::string& path, const std::string& cp949, bool utf8) {
  std::string error;
  // Two calls rather than one with "utf8 ? converted : cp949", which would copy the whole text.
  const bool written =
      utf8 ? WriteOutputFile(path, Cp949ToUtf8Lenient(cp949), error) : WriteOutputFile(path, cp949, error);
  if (written) return true;
  ReportFile(Txt::FileWriteFailed, path, error);
  return false;
}

// Standard output written and flushed, every step checked: a closed pipe or a full disk must not
// end in success with the object program lost.
bool WriteStandardOutput(const std::string& text) {
  errno = 0;
  const bool ok = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
  if (!ok) ReportFile(Txt::FileWriteFailed, "<stdout>", FileReason(errno ? errno : EIO));
  return ok;
}

// One file the command reads or writes, for telling when two of them are the same file.
struct NamedFile {
  std::string role;  // "the source", "--listing x.lst" ...
  FileIdentity identity;
  bool output;
};

// False (after a message naming both) when an output is an input or another output: writing it
// would destroy what the run reads, or one product would replace the other.
bool OutputsAreOwnFiles(const Options& o) {
  std::vector<NamedFile> files;
  files.push_back({"the source " + o.source, OutputIdentity(o.source), false});
  const std::string table = o.optable.empty() ? kDefaultTable : o.optable;
  if (!o.optable.empty() || FileExists(kDefaultTable))
    files.push_back({"the operation table " + table, OutputIdentity(table), false});
  if (!o.listing.empty()) files.push_back({"--listing " + o.listing, OutputIdentity(o.listing), true});
  if (!o.trace.empty()) files.push_back({"--trace " + o.trace, OutputIdentity(o.trace), true});
  if (!o.object.empty())
    files.push_back({"-o " + o.object, OutputIdentity(o.object), true});
  else
    files.push_back({"standard output", DescriptorIdentity(STDOUT_FILENO), true});
  for (std::size_t i = 0; i < files.size(); ++i) {
    for (std::size_t k = 0; k < i; ++k) {
      if (!files[i].output || !WouldClash(files[i].identity, files[k].identity)) continue;
      std::cerr << "sicasm: " << files[i].role << " is the same file as " << files[k].role << "; nothing was written\n";
      return false;
    }
  }
  return true;
}

// --expand: the source as pass 1 would read it (itself when it defines no macro), in the source's
// encoding; the processor's errors as sicasm reports the passes'.
int PrintExpansion(const Options& o, Workspace& ws, bool utf8) {
  ws.ErrorCount = 0;
  ws.MessageWindow.Clear();
  ws.Records.Clear();
  const TextBuffer& expanded = ExpandMacros(ws) ? ws.Macro.Expanded : ws.EditWindow;
  PrintLog(o.source, ws);
  const std::string text = LinesText(expanded);
  if (!WriteStandardOutput(utf8 ? Cp949ToUtf8Lenient(text) : text)) return 2;
  return ws.ErrorCount == 0 ? 0 : 1;
}

}  // namespace

// The run after the command line was accepted: the exit status. writingObject tells whether the
// run came as far as writing the object program (whose failure leaves the old file as it was).
static int Assemble(const Options& o, bool& writingObject);

int main(int argc, char** argv) {
  Options o;
  int exit = 0;
  if (!TakeLanguageOption(argc, argv, "sicasm")) return 2;
  if (!ParseOptions(argc, argv, o, exit)) return exit;
  if (!OutputsAreOwnFiles(o)) return 2;
  EndCleanlyOnSignals();

  // A closed pipe or a file-size limit must come back as a failed write that is reported, not as
  // a signal that ends the process before it can say so.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);

  bool writingObject = false;
  const int status = Assemble(o, writingObject);
  // An object program of an earlier run must not stay behind looking like this source's.
  if (status != 0 && !writingObject && RemoveStaleRegularFile(o.object))
    std::cerr << "sicasm: " << Cp949ToUtf8Lenient(Txt::StaleObjectRemoved) << o.object << '\n';
  return status;
}

static int Assemble(const Options& o, bool& writingObject) {
  // The buffers and tables of a run come to about twenty times the source (its lines, the
  // intermediate text, the listing, the symbols, and a record of 88 bytes a statement: four to five
  // times a line of twenty bytes); readying the heap for that before the first of them halves the
  // time a large source takes. The room asked for is only reserved: the pages the run never
  // touches cost nothing. A source that cannot be read is reported below.
  if (struct stat info{}; ::stat(o.source.c_str(), &info) == 0 && S_ISREG(info.st_mode))
    PrepareHeapForRun(static_cast<std::size_t>(info.st_size) * 24);

  TerminalPlatform platform;
  Workspace ws(platform);
  PrepareWorkspace(ws);
  if (!LoadTable(platform, o, ws)) return 2;

  SourceFile file;
  FileProblem problem;
  std::string text;
  if (!ReadSourceFile(o.source, file, problem)) {
    ReportFile(problem.what, o.source, problem.detail);
    return 2;
  }
  const bool utf8 = file.encoding != SourceEncoding::Cp949;
  if (!SourceToCp949(std::move(file), text, problem)) {
    ReportFile(problem.what, o.source, problem.detail);
    return 2;
  }
  ws.EditWindow.SetText(text);
  // A source that is nothing but errors gives a log line of about 50 bytes for each of its lines:
  // room for that up front (address space only, until a line is written) spares the log's copies
  // as it doubles, which cost more than the assembly for millions of error lines.
  ws.MessageWindow.Reserve(ws.EditWindow.Count() + 16, ws.EditWindow.Count() * 56);
  // The file's bytes live on in EditWindow; another copy would only raise the peak.
  std::string().swap(text);
  ws.Monitoring = !o.trace.empty();
  ws.SicMode = o.sic;
  // Only an explanation reads the statements' records; the errors' lines are kept either way.
  ws.Records.keepStatements = o.explain > 0;
  if (o.expand) return PrintExpansion(o, ws, utf8);

  // Pass 2 starts new message and monitoring logs, so pass 1's are taken when it ends.
  std::string trace;
  bool clean = false;
  try {
    AssemblePass1(ws);
    PrintLog(o.source, ws);
    trace = LinesText(ws.Memo2);
    if (ws.Pass1Ok) {
      AssemblePass2(ws);
      PrintLog(o.source, ws);
      trace += LinesText(ws.Memo2);
      clean = ws.ErrorCount == 0;
    }
  } catch (const ConversionError& e) {
    PrintLog(o.source, ws);
    std::cerr << o.source << ":" << e.Line() << ": " << Cp949ToUtf8Lenient(e.Reason()) << '\n';
  }
  // The listing first: a reader of standard output that stops early (| head) must not cost it.
  // A pass 1 that failed leaves no listing, and an old one is worth more than an empty file.
  const bool writeListing = ws.Pass1Ok || ws.ListWindow.Count() > 0 || !FileExists(o.listing);
  if (!o.listing.empty() && writeListing && !WriteProduct(o.listing, LinesText(ws.ListWindow), utf8)) return 2;
  if (!o.trace.empty() && !WriteProduct(o.trace, trace, utf8)) return 2;
  if (o.explain > 0) {
    // The explanation takes the object program's place, also for a source with errors: an error
    // line is explained too.
    if (ws.Records.OfLine(o.explain) == nullptr) {
      std::cerr << "sicasm: " << o.source << ":" << o.explain << ": " << Cp949ToUtf8Lenient(Txt::ExplainNoLine)
                << o.explain << '\n';
      return 2;
    }
    if (!WriteStandardOutput(Cp949ToUtf8Lenient(ExplainLine(ws, o.explain)))) return 2;
    return clean ? 0 : 1;
  }
  if (!clean) return 1;  // no object program from a source with errors
  writingObject = true;
  const std::string object = LinesText(ws.ObjectWindow);
  if (!o.object.empty()) return WriteProduct(o.object, object, false) ? 0 : 2;
  return WriteStandardOutput(object) ? 0 : 2;
}
