#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Expression.h"

struct Workspace;

// The operands that take a value beyond the plain forms (a number, one name, A-B): expressions
// in EQU, RESB/RESW, BYTE, WORD, BASE and literals. Each plain form keeps the reading it always
// had; only what was an error before goes through the expression evaluator.

/// Whether EQU's operand goes through the evaluator: an expression other than A-B of two names,
/// or any operand once the program uses program blocks (a name's block decides its type).
bool IsExpressionEqu(const Workspace& ws, std::string_view operand);
/// EQU by expression: CurLabel gets the value and its type (FLAG "A", or the block of a relative
/// value); the location line becomes the value and the raw line is written. An error line instead
/// abandons the statement.
void EquExpressionStep(Workspace& ws, std::string_view raw);
/// The end of an EQU by expression, once its operand is evaluated: the value or the error line.
void ApplyEquValue(Workspace& ws, const ExprResult& result, std::string_view operand, std::string_view raw);

/// The count of RESB/RESW: a number as always, else an absolute expression of names defined
/// above. False after an error line; a text that is neither throws ConversionError as before.
bool ReservationCount(Workspace& ws, std::int64_t& count);

/// BYTE with a number or an absolute expression (one byte, -128..255). Pass 1 (pass2 false)
/// accepts names defined further down; pass 2 gives the two hex digits in code. False after
/// an error line.
bool ByteNumber(Workspace& ws, bool pass2, std::string& code);

/// WORD's object code for an operand that is no number: an expression, relative values and
/// external names getting modification rows of six half-bytes. False after an error line; a text
/// that is no expression at all throws ConversionError as before.
bool WordExpression(Workspace& ws, std::string& code);

/// A value that leans on other sections' names and also keeps one of this section's addresses
/// (ENDA-LISTA+LISTC, LISTB-LISTA): the address's term joins the names as this section's own name,
/// signed and where it was written (+ENDA -LISTA +PROGC), for the loader holds the section's
/// name at its load address. Only a section that starts at 0 and has a name can be named so; any
/// other keeps `relative` (its row without a name moves by the distance from its start), and
/// false means the term is subtracted and no row can say it.
bool NameRelativeTerm(const Workspace& ws, ExprValue& value);

/// Enters a literal that is no C'..'/X'..' constant: =* (the location, one word; each location
/// its own literal) or =number / =expression (absolute, one word). False when the operand is none
/// of these, or after an error line (`reported` tells which).
bool WordLiteralStep(Workspace& ws, std::string_view operand, bool& reported);

/// The row of "=*" placed for the statement at LocCtr (each location has its own), or 0.
int FindLocationLiteral(const Workspace& ws);

/// BASE with an expression; false (after an error line) when it cannot be evaluated.
bool BaseExpression(Workspace& ws, std::string& value);
