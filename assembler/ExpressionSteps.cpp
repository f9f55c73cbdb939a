/*
 * Carries out the operand expressions of EQU, storage reservations, BYTE, WORD, BASE and word
 * literals. The steps share one path: compact the operand, evaluate it for the pass that is
 * running, report a failure, check the kind and range of the value, and only then write to the
 * symbol table, literal table, M records or the caller's variable. A refused operand therefore
 * leaves those tables as they were.
 */
#include "ExpressionSteps.h"

#include "Constants.h"
#include "ConversionError.h"
#include "Expression.h"
#include "ExpressionNames.h"
#include "HexText.h"
#include "Lookups.h"
#include "ObjectRecords.h"
#include "OperandLexer.h"
#include "SymbolValues.h"
#include "Texts.h"
#include "Workspace.h"

namespace {

constexpr int kFlagColumn = 3;
constexpr std::int64_t kWordMin = -8388608;  // -2^23
constexpr std::int64_t kWordMax = 16777215;  // 2^24 - 1
constexpr std::string_view kLocationLiteral = "=*";

bool Fail(Workspace& ws, std::string_view message, std::string_view subject) {
  ReportError(ws, message, subject);
  return false;
}

// A-B of two names: the form EQU and the encoder read without the evaluator.
bool IsNameDifference(std::string_view operand) {
  const std::size_t dash = operand.find('-');
  // A dash in front is a sign, not a difference.
  if (dash == 0 || dash == std::string_view::npos) return false;
  return IsPlainName(TrimText(operand.substr(0, dash))) && IsPlainName(TrimText(operand.substr(dash + 1)));
}

bool TryTextToInt(std::string_view text, std::int32_t& value) {
  try {
    value = TextToInt(text);
    return true;
  } catch (const ConversionError&) {
    return false;
  }
}

// Keeping the low 24 bits gives negative values in two's complement: -1 becomes FFFFFF.
std::string Word(std::int64_t v) { return ToHexText(static_cast<std::int32_t>(v & 0xFFFFFF), 6); }

}  // namespace

bool IsExpressionEqu(const Workspace& ws, std::string_view operand) {
  // With program blocks even a plain name or "*" must take this way, because the result has to
  // carry its block in the FLAG cell.
  if (ws.Layout.Current().UsesBlocks()) return true;
  std::int64_t number;
  return operand != "*" && LooksLikeExpression(operand) && !IsNameDifference(operand) && !ReadNumber(operand, number);
}

void EquExpressionStep(Workspace& ws, std::string_view raw) {
  if (ws.CurLabel.empty()) {
    ReportError(ws, Txt::EquWithoutLabel);
    return;
  }
  const std::string operand = CompactOperand(ws.CurOperand);
  ApplyEquValue(ws, EvaluateOperand(ws, operand, NameStage::Pass1), operand, raw);
}

void ApplyEquValue(Workspace& ws, const ExprResult& r, std::string_view operand, std::string_view raw) {
  if (!r.Ok()) {
    ReportExpressionError(ws, r, operand, Txt::UndefinedInEqu);
    return;
  }
  // An external name has no value until loading, so a symbol cannot be given one here.
  if (!r.value.externals.empty()) {
    Fail(ws, Txt::NotRelocatable, operand);
    return;
  }
  // The label must already have its row in the symbol table, since FindSymbol gives 0 for an
  // unknown name.
  const int row = FindSymbol(ws, ws.CurLabel);
  const std::string value = ToHexText(static_cast<std::int32_t>(r.value.value), 4);
  ws.SYMtab.SetCell(1, row, value);
  // The flag keeps the type for later lookups: a relative value in block 2 stores "2", which
  // RowBlock reads back as its base, while a paired-off difference stores "A".
  ws.SYMtab.SetCell(kFlagColumn, row, r.value.IsAbsolute() ? std::string("A") : BlockFlag(r.value.base));
  ReplaceLocationLine(ws, value);
  ws.InterWindow.Append(raw);
}

bool ReservationCount(Workspace& ws, std::int64_t& count) {
  std::int32_t n;
  if (TryTextToInt(ws.CurOperand, n)) {
    count = n;
    return true;
  }
  const std::string operand = CompactOperand(ws.CurOperand);
  const ExprResult r = EvaluateOperand(ws, operand, NameStage::Pass1);
  // TextToInt has already failed on this same text, so calling it again throws, and the
  // ConversionError leaves the function here.
  if (r.error == ExprError::Syntax) TextToInt(ws.CurOperand);  // neither: the conversion error as before
  if (!r.Ok()) {
    ReportExpressionError(ws, r, operand, Txt::Undefined);
    return false;
  }
  // The amount of storage must not depend on where the program is loaded, so a label alone is
  // refused while a difference such as END-START passes.
  if (!r.value.IsAbsolute()) return Fail(ws, Txt::NotAbsolute, operand);
  count = r.value.value;
  return true;
}

bool ByteNumber(Workspace& ws, bool pass2, std::string& code) {
  const std::string operand = CompactOperand(ws.CurOperand);
  if (operand.find('\'') != std::string::npos) {
    // Said of the operand as written: "X 'F1'" is no constant although its compact form would be.
    std::string_view reason = ConstantProblem(ws.CurOperand);
    if (reason.empty()) reason = Txt::ByteReasonKind;
    return Fail(ws, std::string(Txt::ByteOperandError).append(reason), ws.CurOperand);
  }
  const ExprResult r = EvaluateOperand(ws, operand, pass2 ? NameStage::Pass2 : NameStage::Pass1);
  if (r.error == ExprError::Syntax)
    return Fail(ws, std::string(Txt::ByteOperandError).append(Txt::ByteReasonExpression), operand);
  // A name defined further down has its value in pass 2; the size is one byte either way.
  if (!pass2 && r.error == ExprError::Undefined) return true;
  if (!r.Ok()) {
    ReportExpressionError(ws, r, operand, Txt::Undefined);
    return false;
  }
  if (!r.value.IsAbsolute()) return Fail(ws, Txt::NotAbsolute, operand);
  // Both the signed and the unsigned reading of a byte are accepted: -1 and 255 each give FF.
  if (r.value.value < -128 || r.value.value > 255) return Fail(ws, Txt::OperandOutOfRange, operand);
  code = ToHexText(static_cast<std::int32_t>(r.value.value & 0xFF), 2);
  return true;
}

// Beside external names, a local address is expressed through the section's own name. For
// EXT-LOCAL with LOCAL at 0030, the value is -30 hexadecimal and the names become +EXT, -SECTION.
bool NameRelativeTerm(const Workspace& ws, ExprValue& value) {
  if (!value.relative || value.externals.empty()) return true;
  const ControlSection& section = ws.Layout.Current();
  // The section's name can replace the relative term only if addresses count from 0. Otherwise an
  // added term stays relative, and a subtracted one is refused.
  if (section.start != 0 || section.name.empty()) return value.relativeSign > 0;
  const ExternalTerm own{section.name.substr(0, kRecordNameColumns), value.relativeSign};
  // relativeAt keeps the names in the order they were written, which is also the order of the M
  // records.
  value.externals.insert(value.externals.begin() + static_cast<std::ptrdiff_t>(value.relativeAt), own);
  value.relative = false;
  return true;
}

bool WordExpression(Workspace& ws, std::string& code) {
  const std::string operand = CompactOperand(ws.CurOperand);
  ExprResult r = EvaluateOperand(ws, operand, NameStage::Pass2);
  if (r.error == ExprError::Syntax) TextToInt(ws.CurOperand);  // no expression: the conversion error as before
  if (!r.Ok()) {
    ReportExpressionError(ws, r, operand, Txt::Undefined);
    return false;
  }
  // Must come before the M records are written, as it may turn the relative term into a named one.
  if (!NameRelativeTerm(ws, r.value)) return Fail(ws, Txt::NotRelocatable, operand);
  if (r.value.value < kWordMin || r.value.value > kWordMax) return Fail(ws, Txt::WordOutOfRange, operand);
  code = Word(r.value.value);
  // The whole word (six half-bytes) moves with the program, or takes the other sections' names.
  if (r.value.relative) AddModRecord(ws, ws.LocCtr, "06", "");
  // A name that is counted twice stands twice in externals and so gets two records.
  for (const ExternalTerm& t : r.value.externals) AddModRecord(ws, ws.LocCtr, "06", (t.sign > 0 ? "+" : "-") + t.name);
  return true;
}

// Three outcomes: true means the literal is in the table; false with reported set means an error
// line was written; false without it means the operand is no word expression and nothing was said.
// The operand must begin with "=", which is cut off unchecked.
bool WordLiteralStep(Workspace& ws, std::string_view operand, bool& reported) {
  reported = false;
  if (operand == kLocationLiteral) {
    // The location is block-relative until pass 1 ends; only the default block's is an address.
    if (ws.Layout.Current().current != 0) {
      reported = true;
      return Fail(ws, Txt::NotRelocatable, operand);
    }
    // LocCtr is hexadecimal text without a prefix, so "0x" is put in front to have it read as
    // such.
    const std::string value = Word(TextToInt("0x" + ws.LocCtr));
    for (int row = ws.LitScopeStart; row < ws.LitCount; ++row)
      if (ws.LTtab.Cell(0, row) == kLocationLiteral && ws.LTtab.Cell(2, row) == value) return true;
    ws.LTtab.SetCell(0, ws.LitCount, operand);
    ws.LTtab.SetCell(1, ws.LitCount, ws.LocCtr);
    ws.LTtab.SetCell(2, ws.LitCount, value);
    ++ws.LitCount;
    return true;
  }
  const std::string body = CompactOperand(operand.substr(1));
  if (body.empty() || body.find('\'') != std::string::npos) return false;
  // A literal needs its value at once, so a name defined further down is an error here, unlike in
  // ByteNumber.
  const ExprResult r = EvaluateOperand(ws, body, NameStage::Pass1);
  if (r.error == ExprError::Syntax) return false;
  reported = true;
  if (!r.Ok()) {
    ReportExpressionError(ws, r, body, Txt::Undefined);
    return false;
  }
  if (!r.value.IsAbsolute()) return Fail(ws, Txt::NotAbsolute, operand);
  if (r.value.value < kWordMin || r.value.value > kWordMax) return Fail(ws, Txt::OperandOutOfRange, operand);
  AddLiteral(ws, operand, ws.LocCtr, Word(r.value.value));
  return true;
}

// Finds the row WordLiteralStep stored, provided LocCtr is the same as it was then; 0 means there
// is none.
int FindLocationLiteral(const Workspace& ws) {
  std::uint32_t location;
  if (!ParseHex32(ws.LocCtr, location)) return 0;
  const std::string value = Word(location);
  for (int row = ws.LitScopeStart; row < ws.LitCount; ++row)
    if (ws.LTtab.Cell(0, row) == kLocationLiteral && ws.LTtab.Cell(2, row) == value) return row;
  return 0;
}

bool BaseExpression(Workspace& ws, std::string& value) {
  const std::string operand = CompactOperand(ws.CurOperand);
  const ExprResult r = EvaluateOperand(ws, operand, NameStage::Pass2);
  if (!r.Ok()) {
    ReportExpressionError(ws, r, operand, Txt::UndefinedInBase);
    return false;
  }
  // An absolute value is accepted as well as a relative one, but the base must be known now, which
  // rules out external names.
  if (!r.value.externals.empty() || r.value.value < 0) return Fail(ws, Txt::NotRelocatable, operand);
  value = ToHexText(static_cast<std::int32_t>(r.value.value), 4);
  return true;
}
