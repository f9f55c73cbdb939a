// sicasm: the two passes of the workbench without its window.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "Assembler.h"
#include "AtomicFile.h"
#include "ConversionError.h"
#include "Encoding.h"
#include "OpTableFile.h"
#include "Platform.h"
#include "Workspace.h"

namespace {

constexpr const char* kUsage =
    "usage: sicasm [--optable FILE] [--listing FILE] SOURCE\n"
    "Assembles a SIC/XE source with the two passes of the workbench.\n"
    "  --optable FILE  operation table to use (default: OPTABLE.tab in the current directory)\n"
    "  --listing FILE  also write the listing to FILE\n"
    "The object program (H, T, M, E records) goes to standard output, the message log to\n"
    "standard error. Pass 2 runs only when pass 1 reported no error.\n"
    "Exit status: 0 no error; 1 an error line was reported; 2 usage error, unreadable source,\n"
    "missing operation table, or a number that could not be read.\n";

class TerminalPlatform : public Platform {
 public:
  void ShowMessage(std::string_view text, std::string_view) override {
    std::cerr << Cp949ToUtf8(text) << '\n';
  }
};

void PrintLines(std::FILE* out, const TextBuffer& buffer) {
  std::string text = buffer.Text("\n");
  if (buffer.Count()) text += '\n';
  std::fwrite(text.data(), 1, text.size(), out);
}

void PrintLog(const Workspace& ws) {
  for (std::size_t i = 0; i < ws.MessageWindow.Count(); ++i)
    std::cerr << Cp949ToUtf8(ws.MessageWindow.FullLine(i)) << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  std::string optable = "OPTABLE.tab", listing, source;
  bool haveSource = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if ((arg == "--optable" || arg == "--listing") && i + 1 < argc) {
      (arg == "--optable" ? optable : listing) = argv[++i];
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      std::cerr << "sicasm: unknown option " << arg << "\n" << kUsage;
      return 2;
    } else if (!haveSource) {
      source = arg;
      haveSource = true;
    } else {
      std::cerr << "sicasm: only one source may be given\n" << kUsage;
      return 2;
    }
  }
  if (!haveSource) {
    std::cerr << kUsage;
    return 2;
  }

  TerminalPlatform platform;
  Workspace ws(platform);
  PrepareWorkspace(ws);
  if (!LoadOpTableFile(platform, optable, ws.OPtab)) {
    std::cerr << "sicasm: " << optable << ": cannot read the operation table\n";
    return 2;
  }

  std::string bytes, error, text;
  if (!ReadWholeFile(source, bytes, error)) {
    std::cerr << "sicasm: " << source << ": " << error << '\n';
    return 2;
  }
  int badLine = 0;
  if (!SourceToCp949(bytes, text, badLine)) {
    std::cerr << "sicasm: " << source << ":" << badLine
              << ": a character that code page 949 cannot hold\n";
    return 2;
  }
  ws.EditWindow.SetText(text);

  // Pass 2 starts a new message log, so each pass's log is printed when it ends.
  try {
    AssemblePass1(ws);
    PrintLog(ws);
    if (ws.Pass1Ok) {
      AssemblePass2(ws);
      PrintLog(ws);
    }
  } catch (const ConversionError& e) {
    PrintLog(ws);
    std::cerr << Cp949ToUtf8(e.what()) << '\n';
    return 2;
  }
  PrintLines(stdout, ws.ObjectWindow);
  std::fflush(stdout);
  if (!listing.empty()) {
    std::string out = ws.ListWindow.Text("\n");
    if (ws.ListWindow.Count()) out += '\n';
    if (!WriteFileAtomically(listing, out, error)) {
      std::cerr << "sicasm: " << listing << ": " << error << '\n';
      return 2;
    }
  }
  return (!ws.Pass1Ok || ws.ErrorCount > 0) ? 1 : 0;
}
