#pragma once
// What every fuzz target shares: a platform that shows nothing, the workbench's start-up without
// the current directory, and the sample program the table and intermediate targets assemble.
#include <string_view>

#include "Assembler.h"
#include "ConversionError.h"
#include "OpTableFile.h"
#include "Platform.h"
#include "Workspace.h"

/// Counts the message boxes instead of showing them.
class SilentPlatform : public Platform {
 public:
  void ShowMessage(std::string_view, std::string_view) override { ++shown; }
  int shown = 0;
};

/// examples/OPTABLE.tab, compiled in.
std::string_view SampleOpTable();

/// The start-up sequence, with the operation table taken from an image instead of a file.
inline void StartUpWith(Workspace& ws, std::string_view opTableImage) {
  PrepareWorkspace(ws);
  DecodeOpTable(opTableImage, ws.OPtab);
}

/// A fresh start-up with the sample table, and source in the editor.
inline void StartWithSource(Workspace& ws, std::string_view source) {
  StartUpWith(ws, SampleOpTable());
  ws.EditWindow.SetText(source);
}

/// Both passes as the window runs them: pass 2 only after a pass 1 without errors. False when
/// pass 1 counted an error or a pass ended on the conversion error, the one exception a pass may
/// end with; anything else is the target's fault to find.
inline bool AssembleBothPasses(Workspace& ws) {
  try {
    AssemblePass1(ws);
    if (!ws.Pass1Ok) return false;
    AssemblePass2(ws);
  } catch (const ConversionError&) {
    return false;
  }
  return true;
}

/// The textbook COPY program in its SIC/XE form: every format, literals, BASE and all addressing
/// modes.
inline constexpr std::string_view kCopyProgram =
    "COPY     START   0\n"
    "FIRST    STL     RETADR\n"
    "         LDB     #LENGTH\n"
    "         BASE    LENGTH\n"
    "CLOOP    +JSUB   RDREC\n"
    "         LDA     LENGTH\n"
    "         COMP    #0\n"
    "         JEQ     ENDFIL\n"
    "         +JSUB   WRREC\n"
    "         J       CLOOP\n"
    "ENDFIL   LDA     =C'EOF'\n"
    "         STA     BUFFER\n"
    "         LDA     #3\n"
    "         STA     LENGTH\n"
    "         +JSUB   WRREC\n"
    "         J       @RETADR\n"
    "         LTORG\n"
    "RETADR   RESW    1\n"
    "LENGTH   RESW    1\n"
    "BUFFER   RESB    4096\n"
    "BUFEND   EQU     *\n"
    "MAXLEN   EQU     BUFEND-BUFFER\n"
    ".\n"
    ".        SUBROUTINE TO READ RECORD INTO BUFFER\n"
    ".\n"
    "RDREC    CLEAR   X\n"
    "         CLEAR   A\n"
    "         CLEAR   S\n"
    "         +LDT    #MAXLEN\n"
    "RLOOP    TD      INPUT\n"
    "         JEQ     RLOOP\n"
    "         RD      INPUT\n"
    "         COMPR   A,S\n"
    "         JEQ     EXIT\n"
    "         STCH    BUFFER,X\n"
    "         TIXR    T\n"
    "         JLT     RLOOP\n"
    "EXIT     STX     LENGTH\n"
    "         RSUB\n"
    "INPUT    BYTE    X'F1'\n"
    "WRREC    CLEAR   X\n"
    "         LDT     LENGTH\n"
    "WLOOP    TD      =X'05'\n"
    "         JEQ     WLOOP\n"
    "         LDCH    BUFFER,X\n"
    "         WD      =X'05'\n"
    "         TIXR    T\n"
    "         JLT     WLOOP\n"
    "         RSUB\n"
    "         END     FIRST\n";
