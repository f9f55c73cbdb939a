#pragma once
#include <string_view>

struct Workspace;

/// Splits a trimmed statement into CurLabel, CurOpcode and CurOperand. The first field is the
/// operation when the operation table knows it, or knows it without its first character (a "+"
/// in front of a mnemonic); otherwise it is the label and the next field is the operation.
/// Returns true when the statement has a label.
bool SplitFields(Workspace& ws, std::string_view statement);

/// A BYTE operand without its first two characters and its last: the text between C' and '.
std::string_view QuotedBody(std::string_view operand);

/// Whether a first field is taken for an operation rather than a label.
bool IsOperationField(const Workspace& ws, std::string_view field);
