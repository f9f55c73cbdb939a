#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct Workspace;
struct Pass2State;
class ForwardState;

// What each pass does with one directive: one function per directive and pass, named after both
// (Pass1Word, Pass2Word). The statement's fields are in CurLabel, CurOpcode and CurOperand.

/// What pass 1 does after a statement's step.
enum class Pass1Outcome {
  Size,      ///< LocCtr moves by `size` (when set) and the raw line is written
  NextLine,  ///< the step wrote what it had to (or reported an error): on to the next line
  End,       ///< END: the pass ends here
};

/// A statement as pass 1 hands it to a step.
struct Pass1Statement {
  std::string_view raw;             ///< the line as written
  bool first = false;               ///< no statement came before it
  bool spoiledOperand = false;      ///< the splitter found CurOperand spoiled (IsSpoiledOperand)
  std::optional<std::string> size;  ///< the bytes it takes (hexadecimal text), when it moves LocCtr
  /// The names used ahead of their definition, across the runs of pass 1 (ForwardReferences.h).
  ForwardState* forward = nullptr;
};

/// What pass 2 does after a statement's step.
enum class Pass2Outcome {
  Assembled,  ///< listed with its object code (CurObjCode, possibly empty), which joins the text
  Dropped,    ///< an error line was written; the pending text record ends here
  Listed,     ///< the step listed the line itself
  Finished,   ///< END: the step listed the rest of the program, the pass ends
};

/// A statement as pass 2 hands it to a step; LocCtr holds its location already.
struct Pass2Statement {
  Pass2State& st;
  std::string_view raw;  ///< the intermediate line
  std::size_t index;     ///< its line number in InterWindow and LocSpace
};

using Pass1Step = Pass1Outcome (*)(Workspace&, Pass1Statement&);
using Pass2Step = Pass2Outcome (*)(Workspace&, Pass2Statement&);

Pass1Outcome Pass1Start(Workspace& ws, Pass1Statement& s);
Pass1Outcome Pass1End(Workspace& ws, Pass1Statement& s);
Pass1Outcome Pass1Byte(Workspace& ws, Pass1Statement& s);
Pass1Outcome Pass1Word(Workspace& ws, Pass1Statement& s);
Pass1Outcome Pass1Resb(Workspace& ws, Pass1Statement& s);
Pass1Outcome Pass1Resw(Workspace& ws, Pass1Statement& s);
/// RESF n: n floating-point numbers of six bytes each.
Pass1Outcome Pass1Resf(Workspace& ws, Pass1Statement& s);
Pass1Outcome Pass1Equ(Workspace& ws, Pass1Statement& s);
/// BASE and NOBASE: no location and no size; pass 2 sets or clears the base.
Pass1Outcome Pass1Base(Workspace& ws, Pass1Statement& s);
Pass1Outcome Pass1Ltorg(Workspace& ws, Pass1Statement& s);
Pass1Outcome Pass1Org(Workspace& ws, Pass1Statement& s);
Pass1Outcome Pass1Use(Workspace& ws, Pass1Statement& s);
/// CSECT defines its label itself, as the first name of the section it opens.
Pass1Outcome Pass1Csect(Workspace& ws, Pass1Statement& s);
Pass1Outcome Pass1ExtDef(Workspace& ws, Pass1Statement& s);
Pass1Outcome Pass1ExtRef(Workspace& ws, Pass1Statement& s);
/// MACRO, MEND, SET, IF, ELSE, ENDIF, WHILE and ENDW: the macro processor takes every one of them
/// inside a definition, so one that reaches pass 1 stands outside any and is an error line.
Pass1Outcome Pass1MacroStatement(Workspace& ws, Pass1Statement& s);

/// START: listed at address 0000; the header record was written when it was read.
Pass2Outcome Pass2Start(Workspace& ws, Pass2Statement& s);
/// END: the entry point, the lines behind it (literal pools) listed and gathered.
Pass2Outcome Pass2End(Workspace& ws, Pass2Statement& s);
Pass2Outcome Pass2Byte(Workspace& ws, Pass2Statement& s);
Pass2Outcome Pass2Word(Workspace& ws, Pass2Statement& s);
/// RESB, RESW, RESF, EQU, LTORG, ORG, EXTDEF and EXTREF: pass 1 did their work; listed without code.
Pass2Outcome Pass2Nothing(Workspace& ws, Pass2Statement& s);
Pass2Outcome Pass2Base(Workspace& ws, Pass2Statement& s);
Pass2Outcome Pass2NoBase(Workspace& ws, Pass2Statement& s);
/// USE: the following lines belong to the block it names.
Pass2Outcome Pass2Use(Workspace& ws, Pass2Statement& s);
/// CSECT: the records of the ending section, then the header of the next.
Pass2Outcome Pass2Csect(Workspace& ws, Pass2Statement& s);
