#pragma once
#include <cstdint>
#include <string>

#include "MacroTables.h"
#include "Platform.h"
#include "Sections.h"
#include "StatementRecord.h"
#include "TextBuffer.h"
#include "TextTable.h"

struct PassStepping;

/// The operations an operation table holds: rows 1 to 99 of OPtab, one record each of OPTABLE.tab.
inline constexpr int OpRecordCount = 99;

/// The one store both passes work on: eight text buffers, four tables and the assembly state.
/// Pass 2 reads nothing but what pass 1 left here.
struct Workspace {
  explicit Workspace(Platform& platform) : platform(platform) {}

  Platform& platform;

  // Text buffers.
  TextBuffer EditWindow;     ///< the assembly source
  TextBuffer Memo1;          ///< the editor's gutter; only ever emptied
  TextBuffer InterWindow;    ///< intermediate text
  TextBuffer LocSpace;       ///< location column beside the intermediate text
  TextBuffer ListWindow;     ///< listing
  TextBuffer ObjectWindow;   ///< object program: H, T, M, E records
  TextBuffer MessageWindow;  ///< message log
  TextBuffer Memo2;          ///< monitoring log

  // Tables.
  TextTable SYMtab{4};  ///< LABEL, 주소, 값, FLAG; rows 1-9 registers, 10 spare, symbols from 11
  TextTable LTtab{4};   ///< 리터럴, 주소, 값, FLAG
  TextTable MRtab{3};   ///< 시작 주소, 길이, 변위
  TextTable OPtab{5};   ///< 명령어, 인자, 형식, OPCODE, 영향

  // Assembly state.
  std::string LocCtr = "0000";
  std::string StartAddr = "0000";
  std::string ProgLength = "0000";
  std::string CurLabel, CurOpcode, CurOperand, CurObjCode;
  std::int32_t SrcLineNo = 0;
  std::int32_t InterLineNo = 0;
  std::int32_t ErrorCount = 0;
  std::int32_t SymCount = 0;
  std::int32_t LitCount = 0;
  std::int32_t LitPoolStart = 0;
  std::int32_t ModCount = 0;
  std::int32_t OpTabRows = OpRecordCount + 1;  ///< OPtab rows searched: the titles and the operations
  bool Pass1Ok = false;
  std::int32_t AddrFlags = 0;

  /// Whether the passes write the monitoring log (Memo2). Only a reader of the log turns it on
  /// (the window; sicasm --trace): it is the largest product and nobody else looks at it.
  bool Monitoring = false;

  /// Assemble for the plain SIC machine: every instruction is the operation code, the x bit and
  /// a 15-bit address, and what only SIC/XE has is an error line (sicasm --sic; the window may
  /// offer it as a toggle). Off: SIC/XE.
  bool SicMode = false;

  /// The program's control sections and program blocks, as pass 1 found them; pass 2 walks them
  /// again in the same order.
  ProgramLayout Layout;
  /// Names are per control section: FindSymbol looks at the registers and at SYMtab rows from
  /// here on, FindLiteral at LTtab rows from LitScopeStart on. Without CSECT they cover every row.
  std::int32_t SymScopeStart = 11;
  std::int32_t SymScopeEnd = 0;  ///< the row after the section's last name; 0: up to SymCount
  std::int32_t LitScopeStart = 1;

  /// One record per statement of the last run, beside the text the passes write: the front ends
  /// ask it which line made which listing line, code and error (StatementRecord.h).
  StatementRecords Records;
  /// The macro processor's tables and the expanded source that pass 1 reads when it is Active.
  MacroTables Macro;
  /// Set while a stepper takes a pass statement by statement (PassStepping.h); null otherwise,
  /// and then the passes run as they always do.
  PassStepping* Stepping = nullptr;
};

/// The first SYMtab row that holds a label (rows 1-9 registers, 10 spare).
inline constexpr std::int32_t kFirstLabelRow = 11;

/// Writes the five column titles of an operation table into its row 0 (OPtab, the editor's grid).
void SetOpTableTitles(TextTable& table);
/// Row 0 of OPtab: the five column titles.
void InitOpTabHeader(Workspace& ws);
/// Empties SYMtab (row 10 excepted), writes its titles and the nine register rows; SymCount 11.
void ResetSymTab(Workspace& ws);
/// Empties LTtab and writes its titles; LitCount and LitPoolStart 1.
void ResetLitTab(Workspace& ws);
/// Empties MRtab and writes its titles; ModCount 1.
void ResetModTab(Workspace& ws);
/// Empties the eight buffers, then resets the symbol, literal and modification tables and the
/// macro processor's tables and expansion.
void ClearWorkspace(Workspace& ws);
/// The start-up sequence short of loading the operation table: ClearWorkspace, InitOpTabHeader
/// and the three resets.
void PrepareWorkspace(Workspace& ws);
