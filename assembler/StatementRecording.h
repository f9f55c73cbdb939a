#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "OperationForm.h"

struct Workspace;
struct AddressDecision;
struct FieldsFound;

// How the passes fill the statement records (workspace/StatementRecord.h): a few calls at the
// points where a pass already knows a fact, so that nothing is worked out twice.

/// Pass 1: starts the record of source line SrcLineNo + 1 (a blank line, a comment or a
/// statement) and makes it the current one. A blank or comment line's intermediate line is the
/// one about to be written.
void BeginLineRecord(Workspace& ws, bool blank, bool comment);

/// Pass 1: where the fields just split (CurLabel, CurOpcode, CurOperand) stand in the line `raw`,
/// and the location the statement starts at; `found` tells where the splitter found them.
void RecordFields(Workspace& ws, std::string_view raw, const FieldsFound& found);

/// Pass 1: the operation's form as the statement was dispatched: a directive, or an instruction of
/// the table's format (4 with "+").
void RecordForm(Workspace& ws, const OperationForm& form, bool directive);

/// Pass 1: the statement is done; `interBefore` is InterWindow's line count before it. Finds the
/// statement's own intermediate line among the pool lines it placed, its location as the location
/// column holds it, the counter after it, its block and section and the literal it uses.
void FinishStatementRecord(Workspace& ws, std::size_t interBefore);

/// Pass 1: END's line is written after the loop, at intermediate line `interLine`.
void RecordEndLine(Workspace& ws, std::size_t interLine);

/// Pass 1: a literal pool's line was just written for LTtab row `row`, at the location LocCtr.
void RecordPooledLiteral(Workspace& ws, std::int32_t row);

/// Pass 2: clears what the previous pass 2 wrote and maps intermediate lines to records.
void BeginPass2Records(Workspace& ws);

/// Pass 2: makes the record of intermediate line `index` current (none when pass 1 wrote no
/// record of it: an intermediate text edited by hand).
void EnterInterLine(Workspace& ws, std::size_t index);

/// Pass 2: the current statement was assembled at LocCtr with CurObjCode (when `assembled`);
/// MRtab rows from `modBefore` on are its; it was listed at ListWindow line `listBefore` when the
/// listing grew.
void FinishPass2Record(Workspace& ws, bool assembled, std::int32_t modBefore, std::size_t listBefore);

/// Pass 2: END (intermediate line `endIndex`, the current record) was listed at ListWindow line
/// `listed`, and the lines behind it one each after it. END has no address of its own.
void RecordEndListing(Workspace& ws, std::size_t endIndex, std::size_t listed);

/// Pass 2: a pooled literal of intermediate line `index` joined the text at LocCtr with CurObjCode.
void RecordLiteralCode(Workspace& ws, std::size_t index, std::int32_t modBefore);

/// Pass 2: how the encoder placed the current instruction's operand.
void RecordDecision(Workspace& ws, const AddressDecision& decision);
