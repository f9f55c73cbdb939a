// gensource: writes a SIC/XE source of exactly N lines that assembles without an error.
//   gensource [--fit] [--structured] [--macros M] N [FILE]   (standard output without FILE; N at least 100)
//
// The program is a header, blocks of about 200 lines and END. A block has its own labels (Q<k>L<i>),
// so that every reference stays inside it and within PC-relative reach: instructions of all four
// formats with #, @ and ,X operands, forward and backward jumps, literals unique to the block
// (=C'..', =X'..'), comments and a blank line, then its data (WORD, RESW, RESB, BYTE, EQU) and an
// LTORG. Every tenth block also reaches a word behind a 2100-byte buffer through BASE. Format 4
// calls go to a subroutine in the header, whose address fits 20 bits however long the program.
//
// With --fit the program fits the machine's 1 MB, as every program must, also at a million lines:
// one line in six carries an instruction, the others are comments and EQUs (jump targets become
// "EQU *"), and only every hundredth block has the base-relative buffer.
//
// With --structured every block but the first is a control section of its own (CSECT, EXTREF of
// the subroutine, which the header offers with EXTDEF), and its data and literals go to a program
// block of their own (USE DATA ... USE).
//
// With --macros M the header defines a macro (positional and keyword parameters, $ labels, IF)
// and M of the comment lines, spread over the blocks, become invocations of it on the block's
// words; the source still has N lines, and its expansion about six more per invocation.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr long kBlockLines = 200;
constexpr long kHeaderLines = 5;  // START, comment, FIRST, SUBR, RETADR

// The macro --macros invokes: ten lines, six generated per invocation.
constexpr const char* kMacroLines[] = {
    "BUMP     MACRO   &WORD,&PTR,&STEP=1",
    "$TOP     LDA     &WORD",
    "         IF      (&STEP NE 0)",
    "         ADD     #&STEP",
    "         ENDIF",
    "         STA     &WORD",
    "         LDX     @&PTR",
    "         COMP    #100",
    "         JLT     $TOP",
    "         MEND",
};
constexpr long kMacroLineCount = sizeof kMacroLines / sizeof kMacroLines[0];
constexpr long kEndLines = 1;

std::string Hex6(long v) {
  char text[16];
  std::snprintf(text, sizeof text, "%06lX", v & 0xFFFFFF);
  return text;
}

class Writer {
 public:
  explicit Writer(std::FILE* out) : out_(out) {}
  void Line(const std::string& label, const std::string& op, const std::string& operand = "") {
    std::string text = label;
    text.resize(std::max<std::size_t>(9, text.size() + 1), ' ');
    text += op;
    if (!operand.empty()) {
      text.resize(std::max<std::size_t>(17, text.size() + 1), ' ');
      text += operand;
    }
    Raw(text);
  }
  void Raw(const std::string& text) {
    std::fputs(text.c_str(), out_);
    std::fputc('\n', out_);
    ++lines_;
  }
  long lines() const { return lines_; }

 private:
  std::FILE* out_;
  long lines_ = 0;
};

// The lines a block spends on its comment, its data and LTORG; the rest are instructions.
long FixedLines(bool based, bool structured) { return 1 + 9 + (based ? 3 : 0) + (structured ? 4 : 0); }

// `invocations`: how many of the block's comment lines become invocations of the macro.
void WriteBlock(Writer& w, long k, long lines, bool fit, bool structured, long invocations) {
  const std::string q = std::string("Q") + std::to_string(k);
  const bool based = k % (fit ? 100 : 10) == 5;
  const long count = lines - FixedLines(based, structured);  // instruction slots, comments included
  auto label = [&](long i) { return q + "L" + std::to_string(i); };
  // Labels stand on every fourth slot; a jump goes a few labels ahead or back, inside the block.
  auto forward = [&](long i) {
    const long j = (i / 4 + 3) * 4;
    return j < count ? label(j) : label(0);
  };
  auto backward = [&](long i) { return label(i / 4 >= 2 ? (i / 4 - 2) * 4 : 0); };
  const std::string litC = std::string("=C'L") + std::to_string(k) + "'";
  const std::string litX = std::string("=X'") + Hex6(k) + "'";

  w.Raw(std::string(".        block ") + std::to_string(k));
  if (structured && k > 0) {
    w.Line(std::string("S") + std::to_string(k), "CSECT");
    w.Line("", "EXTREF", "LIBRTN");
  } else if (structured) {
    w.Raw(".        the first section");
    w.Raw(".        goes on");
  }
  for (long i = 0; i < count; ++i) {
    const std::string l = i % 4 == 0 ? label(i) : "";
    if (based && i == 1) {
      w.Line(l, "LDB", std::string("#") + q + "BUF");
      continue;
    }
    if (based && i == 2) {
      w.Line(l, "BASE", q + "BUF");
      continue;
    }
    if (based && i == count - 1) {
      w.Line(l, "NOBASE");
      continue;
    }
    if (fit && i % 6 != 0) {
      if (!l.empty()) {
        w.Line(l, "EQU", "*");
      } else if (i % 6 == 3) {
        w.Line(q + "K" + std::to_string(i), "EQU", std::to_string(i));
      } else if (invocations > 0) {
        --invocations;
        w.Line("", "BUMP", q + "W1," + q + "P" + (i % 2 ? ",&STEP=2" : ""));
      } else {
        w.Raw(".        note " + std::to_string(i));
      }
      continue;
    }
    switch (i % 28) {
      case 0: w.Line(l, "LDA", q + "W1"); break;
      case 1: w.Line(l, "FIX"); break;
      case 2: w.Line(l, "CLEAR", "X"); break;
      case 3: w.Line(l, "STA", q + "W2,X"); break;
      case 4: w.Line(l, "LDCH", litC); break;
      case 5: w.Line(l, "COMPR", "A,S"); break;
      case 6: w.Line(l, "JEQ", forward(i)); break;
      case 7: w.Line(l, "+JSUB", "LIBRTN"); break;
      case 8: w.Line(l, "LDA", std::string("#") + std::to_string(i % 4096)); break;
      case 9: w.Line(l, "FLOAT"); break;
      case 10: w.Line(l, "TIXR", "T"); break;
      case 11: w.Line(l, "JLT", backward(i)); break;
      case 12: w.Line(l, "LDX", std::string("@") + q + "P"); break;
      case 13: w.Line(l, "COMP", litX); break;
      case 14: w.Line(l, "RMO", "A,B"); break;
      case 15:
        if (invocations > 0) {
          --invocations;
          w.Line("", "BUMP", q + "W1," + q + "P");
        } else {
          w.Raw(".        compare and branch");
        }
        break;
      case 16: w.Line(l, "+LDT", std::string("#") + q + "N"); break;
      case 17: w.Line(l, "SHIFTL", "T,2"); break;
      case 18: w.Line(l, "J", forward(i)); break;
      case 19: w.Line(l, "NORM"); break;
      case 20: w.Line(l, "+LDT", "#4096"); break;
      case 21: w.Line(l, "STCH", q + "T,X"); break;
      case 22: w.Line(l, "SVC", "3"); break;
      case 23: w.Raw(""); break;
      case 24: w.Line(l, based ? "LDA" : "ADD", based ? q + "FAR" : q + "W1"); break;
      case 25: w.Line(l, "ADDR", "S,A"); break;
      case 26: w.Line(l, "JGT", q + "E"); break;
      default: w.Line(l, "STL", std::string("@") + q + "P"); break;
    }
  }
  if (structured) w.Line("", "USE", "DATA");
  w.Line(q + "W1", "WORD", std::to_string(k % 100000));
  w.Line(q + "W2", "RESW", "2");
  w.Line(q + "P", "WORD", "0");
  w.Line(q + "T", "RESB", "12");
  w.Line(q + "C", "BYTE", std::string("C'B") + std::to_string(k) + "'");
  w.Line(q + "X", "BYTE", std::string("X'") + Hex6(k) + "'");
  w.Line(q + "N", "EQU", q + "T-" + q + "W1");
  w.Line(q + "E", "EQU", "*");
  w.Line("", "LTORG");
  if (based) {
    w.Raw(".        a word out of PC-relative reach, addressed from the base");
    w.Line(q + "BUF", "RESB", "2100");
    w.Line(q + "FAR", "WORD", "7");
  }
  if (structured) w.Line("", "USE");
}

}  // namespace

int main(int argc, char** argv) {
  bool fit = false, structured = false;
  long macros = 0;
  for (; argc >= 2 && argv[1][0] == '-' && argv[1][1] == '-'; --argc, ++argv) {
    const std::string option = argv[1];
    if (option == "--fit") {
      fit = true;
    } else if (option == "--structured") {
      structured = true;
    } else if (option == "--macros" && argc >= 3) {
      macros = std::strtol(argv[2], nullptr, 10);
      --argc;
      ++argv;
    } else {
      break;
    }
  }
  const long n = argc >= 2 ? std::strtol(argv[1], nullptr, 10) : 0;
  if (argc < 2 || argc > 3 || n < 100) {
    std::fprintf(stderr, "usage: gensource [--fit] [--structured] [--macros M] N [FILE]   (N lines, at least 100)\n");
    return 2;
  }
  std::FILE* out = argc == 3 ? std::fopen(argv[2], "w") : stdout;
  if (!out) {
    std::perror(argv[2]);
    return 2;
  }
  Writer w(out);
  w.Line("GEN", "START", "0");
  if (structured) {
    w.Line("", "EXTDEF", "LIBRTN");
  } else {
    w.Raw(std::string(". Generated by gensource: ") + std::to_string(n) + " lines in blocks of about 200");
  }
  w.Line("FIRST", "STL", "RETADR");
  w.Line("LIBRTN", "RSUB");
  w.Line("RETADR", "RESW", "1");
  if (macros > 0)
    for (const char* line : kMacroLines) w.Raw(line);
  // Block sizes as even as possible, each near kBlockLines and never below 100.
  const long body = n - kHeaderLines - kEndLines - (macros > 0 ? kMacroLineCount : 0);
  const long blocks = body / kBlockLines > 0 ? body / kBlockLines : 1;
  for (long k = 0; k < blocks; ++k) {
    const long invocations = macros / blocks + (k < macros % blocks ? 1 : 0);
    WriteBlock(w, k, body / blocks + (k < body % blocks ? 1 : 0), fit, structured, invocations);
  }
  w.Line("", "END", "FIRST");
  if (w.lines() != n) std::fprintf(stderr, "gensource: wrote %ld lines, not %ld\n", w.lines(), n);
  if (std::fclose(out) != 0) {
    std::perror("gensource");
    return 2;
  }
  return w.lines() == n ? 0 : 1;
}
