#pragma once
#include <string>
#include <string_view>

#include "Expression.h"

struct Workspace;

// The workspace seen through the expression evaluator: the current control section's labels,
// EQU values, registers and EXTREF names.

/// Which counting relative names follow: while pass 1 runs, a label counts from its program block
/// (blocks have no address yet, so only names of one block pair off); afterwards every label is
/// a program address and all of a section's labels pair off.
enum class NameStage { Pass1, Pass2 };

class WorkspaceNames : public NameLookup {
 public:
  WorkspaceNames(const Workspace& ws, NameStage stage) : ws_(ws), stage_(stage) {}
  /// Registers and EQU values of a number or a paired-off difference are absolute; labels are
  /// relative; a name that only EXTREF declares is external. Throws ConversionError when an
  /// address cell is no hexadecimal text.
  NameValue Find(std::string_view name) const override;

 private:
  const Workspace& ws_;
  NameStage stage_;
};

/// Evaluates text with "*" at LocCtr (in the current block while pass 1 runs).
ExprResult EvaluateOperand(const Workspace& ws, std::string_view text, NameStage stage);
/// The same, its names looked up by `names`.
ExprResult EvaluateOperand(const Workspace& ws, std::string_view text, NameStage stage, const NameLookup& names);

/// Writes the error line for a failed evaluation: an undefined name followed by undefinedSuffix
/// (the voice of the EQU and BASE messages), or the message of the error followed by text.
[[gnu::cold]] void ReportExpressionError(Workspace& ws, const ExprResult& result, std::string_view text,
                           std::string_view undefinedSuffix);

/// The program block a SYMtab or LTtab row was defined in: its FLAG cell holds the block number
/// when it is above 0 ("A" marks an absolute symbol, empty the default block).
int RowBlock(const std::string& flag);
/// The FLAG text for a relative name of a block: empty for the default block.
std::string BlockFlag(int block);

/// Whether text can be a name: not empty, no digit first, only name bytes.
bool IsPlainName(std::string_view text);
