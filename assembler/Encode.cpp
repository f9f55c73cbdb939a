#include "Encode.h"

#include <string>

#include "Constants.h"
#include "ConversionError.h"
#include "Expression.h"
#include "ExpressionNames.h"
#include "ExpressionSteps.h"
#include "Fields.h"
#include "HexText.h"
#include "Lookups.h"
#include "OperandLexer.h"
#include "OperationForm.h"
#include "SymbolValues.h"
#include "Texts.h"
#include "Workspace.h"

namespace {

constexpr int kN = 32, kI = 16, kX = 8, kB = 4, kP = 2, kE = 1;
constexpr int kLastRegisterRow = 9;

bool Reject(Workspace& ws, std::string_view message, std::string_view subject) {
  ReportError(ws, std::string(message) + std::string(subject));
  return false;
}

// The register number of a register name (rows 1 to 9 of SYMtab, in any case), or the empty text.
std::string_view RegisterDigit(const Workspace& ws, std::string_view name) {
  int row = FindSymbol(ws, name);
  if (row < 1 || row > kLastRegisterRow) {
    std::string upper(name);
    for (char& c : upper)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    row = FindSymbol(ws, upper);
  }
  if (row < 1 || row > kLastRegisterRow) return {};
  return ws.SYMtab.Cell(1, row);
}

std::uint32_t HexValue(std::string_view text) {
  std::uint32_t v;
  if (!ParseHex32(text, v)) throw ConversionError("0x" + std::string(text));
  return v;
}

bool EncodeFormat2(Workspace& ws, const std::string& opcode) {
  const std::string operand = CompactOperand(ws.CurOperand);
  const std::size_t comma = operand.find(',');
  const std::string_view first = std::string_view(operand).substr(0, comma);
  std::string code = opcode;
  std::int64_t n;
  if (comma == std::string::npos) {
    std::string_view reg = RegisterDigit(ws, first);
    if (reg.empty() && ws.CurOpcode == "SVC" && ReadNumber(first, n) && n >= 0 && n <= 15) {
      code += ToHexText(static_cast<std::int32_t>(n), 1);  // the supervisor call's number
    } else if (reg.empty()) {
      return Reject(ws, Txt::BadRegister, ws.CurOperand);
    } else {
      code += reg;
    }
    code += "0";
  } else {
    const std::string_view second = std::string_view(operand).substr(comma + 1);
    std::string_view r1 = RegisterDigit(ws, first);
    if (r1.empty()) return Reject(ws, Txt::BadRegister, ws.CurOperand);
    code += r1;
    if (ws.CurOpcode == "SHIFTL" || ws.CurOpcode == "SHIFTR") {
      // The second digit holds the shift count less one.
      if (!ReadNumber(second, n) || n < 1 || n > 16) return Reject(ws, Txt::BadRegister, ws.CurOperand);
      code += ToHexText(static_cast<std::int32_t>(n - 1), 1);
    } else {
      std::string_view r2 = RegisterDigit(ws, second);
      if (r2.empty()) return Reject(ws, Txt::BadRegister, ws.CurOperand);
      code += r2;
    }
  }
  ws.CurObjCode = code;
  return true;
}

// What a format-3/4 operand (prefixes and ",X" removed) stands for.
struct Target {
  enum Kind {
    None,       // no operand
    Relative,   // an address that moves with the program: "*", a label, a literal
    Absolute,   // the value of an absolute symbol
    Number,     // a number as written, or a difference of two names
    Undefined,  // a name no statement defines
    External,   // leans on names of other control sections: the loader completes it
  } kind;
  std::uint32_t address = 0;
  std::int64_t number = 0;
  bool moves = false;                     // External: a relative part moves with this section too
  std::vector<ExternalTerm> externals{};  // External: the names, with their signs
};

bool LooksLikeName(std::string_view text) {
  if (text.empty() || (text[0] >= '0' && text[0] <= '9')) return false;
  for (char c : text)
    if (!OperandLexer::IsNameByte(c)) return false;
  return true;
}

Target ResolveTarget(const Workspace& ws, const std::string& operand, const std::string* difference) {
  if (operand.empty()) return {Target::None};
  if (operand == "*") return {Target::Relative, HexValue(ws.LocCtr)};
  if (difference) return {Target::Number, 0, HexValue(*difference)};
  if (const int symbol = FindSymbol(ws, operand); symbol != 0) {
    const std::uint32_t value = HexValue(ws.SYMtab.Cell(1, symbol));
    return {IsAbsoluteSymbol(ws, symbol) ? Target::Absolute : Target::Relative, value, value};
  }
  if (const int literal = operand == "=*" ? FindLocationLiteral(ws) : FindLiteral(ws, operand); literal != 0)
    return {Target::Relative, HexValue(ws.LTtab.Cell(1, literal))};
  if (ws.Layout.Current().IsReferenced(operand)) {
    Target t{Target::External};
    t.externals.push_back({operand, 1});
    return t;
  }
  if (LooksLikeName(operand)) {
    // A name that is not defined; a few read as numbers ("X1F", "$10") and stay numbers.
    try {
      return {Target::Number, 0, TextToInt(operand)};
    } catch (const ConversionError&) {
      return {Target::Undefined};
    }
  }
  return {Target::Number, 0, TextToInt(operand)};
}

// The format-3 address field for a target address: PC-relative when the signed distance from the
// next instruction fits -2048..2047, else base-relative within 0..4095 of the base value, else
// direct when the address fits 12 bits, else (simple addressing only) the SIC form with a 15-bit
// address. Sets AddrFlags' b and p; `sic` tells that the SIC form was chosen.
bool PlaceTarget(Workspace& ws, std::uint32_t target, std::string& field, bool& sic, std::string_view written) {
  const auto fromPc = static_cast<std::int32_t>(target - HexValue(HexCalc(ws, ws.LocCtr, "3", '+')));
  if (fromPc >= -2048 && fromPc <= 2047) {
    ws.AddrFlags += kP;
    field = ToHexText(fromPc & 0xFFF, 3);
    return true;
  }
  const std::string base = ws.SYMtab.Cell(2, FindSymbol(ws, "B"));
  if (!base.empty()) {
    const auto fromBase = static_cast<std::int64_t>(target) - static_cast<std::int64_t>(HexValue(base));
    if (fromBase >= 0 && fromBase <= 4095) {
      ws.AddrFlags += kB;
      field = ToHexText(static_cast<std::int32_t>(fromBase), 3);
      return true;
    }
  }
  if (target <= 0xFFF) {
    field = ToHexText(static_cast<std::int32_t>(target), 3);
    return true;
  }
  if ((ws.AddrFlags & (kN | kI)) == (kN | kI) && target <= 0x7FFF) {
    sic = true;
    field = ToHexText(static_cast<std::int32_t>(target), 4);
    return true;
  }
  return Reject(ws, Txt::AddressOutOfRange, written);
}

bool EncodeFormat3(Workspace& ws, const Target& target, std::string& field, bool& sic, std::string_view written) {
  const bool immediate = (ws.AddrFlags & (kN | kI)) == kI;
  switch (target.kind) {
    case Target::None: field = "000"; return true;
    case Target::Relative: return PlaceTarget(ws, target.address, field, sic, written);
    case Target::Absolute:
      // After "#" an absolute symbol is a value; otherwise, or when too large, it is an address.
      if (immediate && target.address <= 0xFFF) {
        field = ToHexText(static_cast<std::int32_t>(target.address), 3);
        return true;
      }
      return PlaceTarget(ws, target.address, field, sic, written);
    case Target::Number:
      if (target.number > 0xFFF || target.number < (immediate ? -2048 : 0))
        return Reject(ws, Txt::OperandOutOfRange, written);
      field = ToHexText(static_cast<std::int32_t>(target.number) & 0xFFF, 3);
      return true;
    case Target::External: return Reject(ws, Txt::ExternalNeedsFormat4, written);
    case Target::Undefined: break;
  }
  return false;
}

bool EncodeFormat4(Workspace& ws, const Target& target, std::string& field, std::string_view written) {
  const bool immediate = (ws.AddrFlags & (kN | kI)) == kI;
  switch (target.kind) {
    case Target::None: field = "00000"; return true;
    case Target::Relative:
      if (target.address > 0xFFFFF) return Reject(ws, Txt::AddressOutOfRange, written);
      field = ToHexText(static_cast<std::int32_t>(target.address), 5);
      AddModRecord(ws, HexCalc(ws, ws.LocCtr, "1", '+'), "05", "");
      return true;
    case Target::Absolute:
      // An absolute value stays where it is when the program moves: no modification row.
      if (target.address > 0xFFFFF) return Reject(ws, Txt::OperandOutOfRange, written);
      field = ToHexText(static_cast<std::int32_t>(target.address), 5);
      return true;
    case Target::Number:
      if (target.number > 0xFFFFF || target.number < (immediate ? -0x80000 : 0))
        return Reject(ws, Txt::OperandOutOfRange, written);
      field = ToHexText(static_cast<std::int32_t>(target.number) & 0xFFFFF, 5);
      return true;
    case Target::External: {
      if (target.number < 0 || target.number > 0xFFFFF) return Reject(ws, Txt::OperandOutOfRange, written);
      field = ToHexText(static_cast<std::int32_t>(target.number), 5);
      const std::string fieldAddress = HexCalc(ws, ws.LocCtr, "1", '+');
      if (target.moves) AddModRecord(ws, fieldAddress, "05", "");
      for (const ExternalTerm& t : target.externals)
        AddModRecord(ws, fieldAddress, "05", (t.sign > 0 ? "+" : "-") + t.name);
      return true;
    }
    case Target::Undefined: break;
  }
  return false;
}

// Whether an operand is an expression the plain readings (a name, a number, A-B, a literal)
// do not take.
bool IsExpressionOperand(std::string_view operand) {
  std::int64_t number;
  return !operand.empty() && operand[0] != '=' && LooksLikeExpression(operand) && !ReadNumber(operand, number);
}

// The target of an expression operand; false after an error line.
bool EvaluateTarget(Workspace& ws, const std::string& operand, Target& target) {
  const ExprResult r = EvaluateOperand(ws, operand, NameStage::Pass2);
  if (r.error == ExprError::Undefined) return Reject(ws, r.subject, Txt::Undefined);
  if (!r.Ok()) {
    ReportExpressionError(ws, r, operand, Txt::Undefined);
    return false;
  }
  const ExprValue& v = r.value;
  if (!v.externals.empty()) {
    target = Target{Target::External, 0, v.value, v.relative, v.externals};
  } else if (v.relative) {
    if (v.value < 0 || v.value > 0xFFFFFFFFLL) return Reject(ws, Txt::AddressOutOfRange, operand);
    target = Target{Target::Relative, static_cast<std::uint32_t>(v.value)};
  } else {
    // An absolute expression is used like a number, as a difference of two names always was.
    target = Target{Target::Number, 0, v.value};
  }
  return true;
}

// Splits "#", "@" and ",X" off a compact operand into AddrFlags; what is left names the target.
void TakeAddressing(Workspace& ws, std::string& operand) {
  if (!operand.empty() && operand[0] == '#') {
    ws.AddrFlags = kI;
    operand.erase(0, 1);
  } else if (!operand.empty() && operand[0] == '@') {
    ws.AddrFlags = kN;
    operand.erase(0, 1);
  } else {
    ws.AddrFlags = kN | kI;
  }
  if (operand.size() >= 2 && operand.compare(operand.size() - 2, 2, ",X") == 0) {
    ws.AddrFlags += kX;
    operand.erase(operand.size() - 2);
  }
}

}  // namespace

bool ExtendedNumberFits(std::string_view written) {
  std::string operand = CompactOperand(written);
  const bool immediate = !operand.empty() && operand[0] == '#';
  if (!operand.empty() && (operand[0] == '#' || operand[0] == '@')) operand.erase(0, 1);
  if (operand.size() >= 2 && operand.compare(operand.size() - 2, 2, ",X") == 0) operand.erase(operand.size() - 2);
  std::int64_t n;
  if (!ReadNumber(operand, n)) return true;
  return n <= 0xFFFFF && n >= (immediate ? -0x80000 : 0);
}

bool EncodeInstruction(Workspace& ws) {
  ws.CurObjCode.clear();
  const OperationForm form = ReadOperationForm(ws, ws.CurOpcode);
  const bool extended = form.extended;
  const int row = form.row;
  if (row == 0) return Reject(ws, Txt::InvalidOpcode, ws.CurOpcode);
  if (extended) ws.CurOpcode.erase(0, 1);

  const std::string opcode = ws.OPtab.Cell(3, row);
  const std::string& format = ws.OPtab.Cell(2, row);
  if (opcode == "--") return true;
  if (format == "1" || format == "2") {
    if (extended) return Reject(ws, Txt::NoExtendedForm, "+" + ws.CurOpcode);
    if (format == "1") {
      ws.CurObjCode = opcode;
      return true;
    }
    return EncodeFormat2(ws, opcode);
  }

  const std::string written = ws.CurOperand;
  std::string& operand = ws.CurOperand;
  operand = CompactOperand(written);
  TakeAddressing(ws, operand);
  std::string difference;  // a difference of two names: a number, not an address
  bool absoluteValue = false;
  if ((ws.AddrFlags & kX) == 0 && operand.size() > 1 && operand[0] != '-' && TextPos(operand, "-") != 0) {
    std::string undefined;
    absoluteValue = SymbolDifference(ws, operand, difference, undefined);
  }
  Target target{Target::None};
  if (!absoluteValue && IsExpressionOperand(operand)) {
    if (!EvaluateTarget(ws, operand, target)) return false;
  } else {
    target = ResolveTarget(ws, operand, absoluteValue ? &difference : nullptr);
  }
  if (target.kind == Target::Undefined) return Reject(ws, operand, Txt::Undefined);

  std::string field;
  bool sic = false;
  if (extended) {
    ws.AddrFlags += kE;
    if (!EncodeFormat4(ws, target, field, written)) return false;
  } else if (!EncodeFormat3(ws, target, field, sic, written)) {
    return false;
  }
  if (sic) {
    // The SIC form: the operation code with n and i clear, then x and a 15-bit address.
    const std::uint32_t low = (ws.AddrFlags & kX ? 0x8000u : 0u) | HexValue(field);
    ws.AddrFlags &= kX;
    ws.CurObjCode =
        ToHexText(static_cast<std::int32_t>(HexValue(opcode) & 0xFC), 2) + ToHexText(static_cast<std::int32_t>(low), 4);
    return true;
  }
  ws.CurObjCode = HexCalc(ws, opcode + "0", ToHexText(ws.AddrFlags, 2), '+') + field;
  return true;
}
