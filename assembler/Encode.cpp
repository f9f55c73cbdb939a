#include "Encode.h"

#include <string>

#include "ConversionError.h"
#include "HexText.h"
#include "Lookups.h"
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

// The register number of a register name (rows 1 to 9 of SYMtab), or the empty text.
std::string_view RegisterDigit(const Workspace& ws, std::string_view name) {
  const int row = FindSymbol(ws, name);
  if (row < 1 || row > kLastRegisterRow) return {};
  return ws.SYMtab.Cell(1, row);
}

std::uint32_t HexValue(std::string_view text) {
  std::uint32_t v;
  if (!ParseHex32(text, v)) throw ConversionError("0x" + std::string(text));
  return v;
}

bool EncodeFormat2(Workspace& ws, const std::string& opcode) {
  const std::string& operand = ws.CurOperand;
  std::string code = opcode;
  if (TextPos(operand, ",") == 0) {
    std::string_view reg = RegisterDigit(ws, operand);
    std::int32_t n;
    if (reg.empty() && ws.CurOpcode == "SVC" && ParseDec32(operand, n) && n >= 0 && n <= 15) {
      code += ToHexText(n, 1);  // the supervisor call's number
    } else if (reg.empty()) {
      return Reject(ws, Txt::BadRegister, operand);
    } else {
      code += reg;
    }
    code += "0";
  } else {
    std::string_view r1 = RegisterDigit(ws, TextPart(operand, 1, 1));
    if (r1.empty()) return Reject(ws, Txt::BadRegister, operand);
    code += r1;
    if (ws.CurOpcode == "SHIFTL" || ws.CurOpcode == "SHIFTR") {
      // The second digit holds the shift count less one.
      std::string_view count = TrimText(TextPart(operand, 3, static_cast<long long>(operand.size()) - 2));
      std::int32_t n;
      if (!ParseDec32(count, n) || n < 1 || n > 16) return Reject(ws, Txt::BadRegister, operand);
      code += ToHexText(n - 1, 1);
    } else {
      std::string_view r2 = RegisterDigit(ws, TextPart(operand, 3, 1));
      if (r2.empty()) return Reject(ws, Txt::BadRegister, operand);
      code += r2;
    }
  }
  ws.CurObjCode = code;
  return true;
}

// The displacement digits for a format-3 target: PC-relative when the signed distance from the
// next instruction fits -2048..2047, else base-relative within 0..4095 of the base value.
bool Displacement(Workspace& ws, const std::string& target, std::string& field, std::string_view written) {
  const std::string pc = HexCalc(ws, ws.LocCtr, "3", '+');
  const auto fromPc = static_cast<std::int32_t>(HexValue(target) - HexValue(pc));
  if (fromPc >= -2048 && fromPc <= 2047) {
    ws.AddrFlags += kP;
    field = ToHexText(fromPc & 0xFFF, 3);
    return true;
  }
  ws.AddrFlags += kB;
  const int bRow = FindSymbol(ws, "B");
  const std::string base = ws.SYMtab.Cell(2, bRow);
  if (base.empty()) return Reject(ws, Txt::AddressOutOfRange, written);
  const auto fromBase = static_cast<std::int64_t>(HexValue(target)) - static_cast<std::int64_t>(HexValue(base));
  if (fromBase < 0 || fromBase > 4095) return Reject(ws, Txt::AddressOutOfRange, written);
  field = ToHexText(static_cast<std::int32_t>(fromBase), 3);
  return true;
}

// What a format-3/4 operand (prefixes and ",X" removed) stands for: nothing, an address that moves
// with the program ("*", a symbol, a literal), or a number.
struct Target {
  enum Kind { None, Address, Number } kind;
  std::string address;
  std::int64_t number = 0;
};

Target ResolveTarget(const Workspace& ws, const std::string& operand, const std::string* difference) {
  if (operand.empty()) return {Target::None, {}};
  if (operand == "*") return {Target::Address, ws.LocCtr};
  if (difference) return {Target::Number, {}, HexValue(*difference)};
  if (const int symbol = FindSymbol(ws, operand); symbol != 0) return {Target::Address, ws.SYMtab.Cell(1, symbol)};
  if (const int literal = FindLiteral(ws, operand); literal != 0) return {Target::Address, ws.LTtab.Cell(1, literal)};
  return {Target::Number, {}, TextToInt(operand)};
}

}  // namespace

bool EncodeInstruction(Workspace& ws) {
  ws.CurObjCode.clear();
  bool extended = false;
  int row = ws.CurOpcode.empty() ? 0 : FindOpcode(ws, ws.CurOpcode);
  if (row == 0 && !ws.CurOpcode.empty() && ws.CurOpcode[0] == '+') {
    row = FindOpcode(ws, std::string_view(ws.CurOpcode).substr(1));
    if (row != 0 && ws.CurOpcode.size() > 1) {
      extended = true;
      ws.CurOpcode.erase(0, 1);
    } else {
      row = 0;
    }
  }
  if (row == 0) return Reject(ws, Txt::InvalidOpcode, ws.CurOpcode);

  const std::string opcode = ws.OPtab.Cell(3, row);
  const std::string& format = ws.OPtab.Cell(2, row);
  if (opcode == "--") return true;
  if (!extended && format == "1") {
    ws.CurObjCode = opcode;
    return true;
  }
  if (!extended && format == "2") return EncodeFormat2(ws, opcode);

  const std::string written = ws.CurOperand;
  std::string& operand = ws.CurOperand;
  if (!operand.empty() && operand[0] == '#') {
    ws.AddrFlags = kI;
    operand.erase(0, 1);
  } else if (!operand.empty() && operand[0] == '@') {
    ws.AddrFlags = kN;
    operand.erase(0, 1);
  } else {
    ws.AddrFlags = kN | kI;
  }
  std::string difference;  // a difference of two symbols: a number, not an address
  bool absoluteValue = false;
  if (TextPos(operand, ",X") != 0) {
    ws.AddrFlags += kX;
    operand.erase(operand.size() - 2);
  } else if (TextPos(operand, "-") != 0) {
    std::string undefined;
    absoluteValue = SymbolDifference(ws, operand, difference, undefined);
  }

  std::string field;
  if (!extended) {
    const Target target = ResolveTarget(ws, operand, absoluteValue ? &difference : nullptr);
    if (target.kind == Target::None) {
      field = "000";
    } else if (target.kind == Target::Address) {
      if (!Displacement(ws, target.address, field, written)) return false;
    } else {
      if (target.number < 0 || target.number > 0xFFF) return Reject(ws, Txt::OperandOutOfRange, written);
      field = ToHexText(static_cast<std::int32_t>(target.number), 3);
    }
  } else {
    ws.AddrFlags += kE;
    const std::string fieldAddress = HexCalc(ws, ws.LocCtr, "1", '+');
    const Target target = ResolveTarget(ws, operand, absoluteValue ? &difference : nullptr);
    if (target.kind == Target::None) {
      field = "00000";
    } else if (target.kind == Target::Address) {
      field = HexCalc(ws, target.address, "00000", '+');
      AddModRecord(ws, fieldAddress, "05", "");
    } else {
      if (target.number < 0 || target.number > 0xFFFFF) return Reject(ws, Txt::OperandOutOfRange, written);
      field = ToHexText(static_cast<std::int32_t>(target.number), 5);
    }
  }
  ws.CurObjCode = HexCalc(ws, opcode + "0", ToHexText(ws.AddrFlags, 2), '+') + field;
  return true;
}
