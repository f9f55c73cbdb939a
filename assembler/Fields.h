#pragma once
#include <string>
#include <string_view>

#include "OperandLexer.h"
#include "OperationForm.h"

struct Workspace;

// Splitting a statement into label, operation and operand: one rule, applied by both passes.

/// Splits a trimmed statement into CurLabel, CurOpcode and CurOperand; `indented` tells whether
/// the raw line began with a blank or tab. The first field is the operation when the operation
/// table knows it (in any case, or after a "+"), unless the second field is a directive that
/// names what it defines (COMP START 1000), or the line begins in column 1 and an operation
/// follows (add ADD ONE); otherwise it is the label. A label alone in column 1, or followed by
/// a "." comment, has an empty operation. On an indented line whose
/// second field is no operation either, the first field is taken as the (unknown) operation, so
/// that the message names it. A known operation is written in capitals ("lda" gives "LDA"); the
/// operand ends where its grammar ends (OperandLexer), and the rest is a comment.
/// Returns true when the statement has a label. The statement is a line of a text buffer, never
/// one of the fields it writes.
bool SplitFields(Workspace& ws, std::string_view statement, bool indented);

/// What the splitter saw on its way: where it found CurLabel, CurOpcode (as written, before
/// capitals) and CurOperand, as views into the statement text (empty for an empty field), and
/// whether the operand is spoiled (IsSpoiledOperand of CurOperand, from the same walk of the grammar).
struct FieldsFound {
  std::string_view label, operation, operand;
  bool spoiled = false;
  OperationForm form;  ///< ReadOperationForm of CurOpcode, from the rows the splitter found
};

/// SplitFields, telling also what it saw.
bool SplitFields(Workspace& ws, std::string_view statement, bool indented, FieldsFound& found);

/// Whether a first field is taken for an operation rather than a label: the table knows it
/// (in any case), or it is "+" alone or "+" followed by a name the table knows.
bool IsOperationField(const Workspace& ws, std::string_view field);

/// The row of OPtab for an operation name, tried as written and then in capitals; 0 when absent.
int FindOperation(const Workspace& ws, std::string_view name);

/// Operations that cannot go without an operand: instructions of format 2 and 3 (RSUB aside) and
/// the directives whose row says so; BYTE reports its own error.
bool NeedsOperand(const Workspace& ws, std::string_view op);

/// Whether the passes treat the text after this (canonical) operation as an operand or as a comment.
OperandShape ShapeOf(const Workspace& ws, std::string_view opcode);

/// Whether a line begins with a blank or a tab.
inline bool IsIndented(std::string_view raw) { return !raw.empty() && (raw[0] == ' ' || raw[0] == '\t'); }
