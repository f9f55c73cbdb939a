#pragma once
#include <string_view>

struct Workspace;

// The "+" rule, read the same way by both passes: a "+" in front of an operation asks for
// format 4. Pass 1 takes the statement's size from it, pass 2 the encoding.

/// An operation field as the operation table reads it.
struct OperationForm {
  int row = 0;            ///< the operation's OPtab row; 0 when the table does not know it
  bool extended = false;  ///< written with a "+" in front of a name: format 4, four bytes
};

/// Reads a (canonical) operation field: "+LDA" gives LDA's row, extended. A "+" in front of a name
/// the table does not know still marks the field as extended, with row 0.
OperationForm ReadOperationForm(const Workspace& ws, std::string_view op);

/// Whether the table row holds an operation of format 1 or 2, which has no format 4: "+" on it is
/// an error line. Rows of directives ("--") are not operations.
bool HasNoExtendedForm(const Workspace& ws, int row);

/// Whether the table row is a directive's (its operation code is "--").
bool IsDirectiveRow(const Workspace& ws, int row);
