#include "Operand.h"

#include "Constants.h"
#include "ConversionError.h"
#include "ExpressionNames.h"
#include "ExpressionSteps.h"
#include "HexText.h"
#include "InstructionSet.h"
#include "Lookups.h"
#include "OperandLexer.h"
#include "SymbolValues.h"
#include "Texts.h"
#include "Workspace.h"

namespace {

std::uint32_t HexValue(std::string_view text) {
  std::uint32_t v;
  if (!ParseHex32(text, v)) throw ConversionError("0x" + std::string(text));
  return v;
}

// The register number of a register name (rows 1 to 9 of SYMtab, in any case), or -1. Here a name
// is a register even where a label has taken it.
int RegisterNumber(const Workspace& ws, std::string_view name) {
  int row = FindRegister(ws, name);
  if (row == 0) {
    std::string upper(name);
    for (char& c : upper)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    row = FindRegister(ws, upper);
  }
  if (row == 0) return -1;
  std::int64_t n;
  return ReadNumber(ws.SYMtab.Cell(1, row), n) && n >= 0 && n <= 15 ? static_cast<int>(n) : -1;
}

bool LooksLikeName(std::string_view text) {
  if (text.empty() || (text[0] >= '0' && text[0] <= '9')) return false;
  for (char c : text)
    if (!OperandLexer::IsNameByte(c)) return false;
  return true;
}

// Whether an operand is an expression the plain readings (a name, a number, A-B, a literal)
// do not take.
bool IsExpressionOperand(std::string_view operand) {
  std::int64_t number;
  return !operand.empty() && operand[0] != '=' && LooksLikeExpression(operand) && !ReadNumber(operand, number);
}

// The plain readings: "*", a difference of two names, a name, a literal, an EXTREF name, a number.
void ResolvePlain(const Workspace& ws, Operand& o, const std::string* difference) {
  using Kind = Operand::Kind;
  const std::string& text = o.target;
  if (text.empty()) return;
  if (text == "*") {
    o.kind = Kind::Relative;
    o.address = HexValue(ws.LocCtr);
  } else if (difference) {
    o.kind = Kind::Number;
    o.number = HexValue(*difference);
  } else if (const int symbol = FindSymbol(ws, text);
             symbol >= kFirstLabelRow || (symbol != 0 && !ws.Layout.Current().IsReferenced(text))) {
    o.address = HexValue(ws.SYMtab.Cell(1, symbol));
    o.number = o.address;
    o.kind = IsAbsoluteSymbol(ws, symbol) ? Kind::Absolute : Kind::Relative;
  } else if (const int literal = text == "=*" ? FindLocationLiteral(ws) : FindLiteral(ws, text); literal != 0) {
    o.kind = Kind::Relative;
    o.address = HexValue(ws.LTtab.Cell(1, literal));
  } else if (ws.Layout.Current().IsReferenced(text)) {
    o.kind = Kind::External;
    o.externals.push_back({text, 1});
  } else if (LooksLikeName(text)) {
    // A name that is not defined; a few read as numbers ("X1F", "$10") and stay numbers.
    try {
      o.number = TextToInt(text);
      o.kind = Kind::Number;
    } catch (const ConversionError&) {
      o.kind = Kind::Undefined;
    }
  } else {
    o.number = TextToInt(text);
    o.kind = Kind::Number;
  }
}

// An expression operand; false after an error line.
bool ResolveExpression(Workspace& ws, Operand& o) {
  ExprResult r = EvaluateOperand(ws, o.target, NameStage::Pass2);
  if (r.error == ExprError::Undefined) {
    ReportError(ws, r.subject + std::string(Txt::Undefined));
    return false;
  }
  if (!r.Ok()) {
    ReportExpressionError(ws, r, o.target, Txt::Undefined);
    return false;
  }
  if (!NameRelativeTerm(ws, r.value)) {
    ReportError(ws, Txt::NotRelocatable, o.target);
    return false;
  }
  const ExprValue& v = r.value;
  if (!v.externals.empty()) {
    o.kind = Operand::Kind::External;
    o.number = v.value;
    o.moves = v.relative;
    o.externals = v.externals;
  } else if (v.relative) {
    if (v.value < 0 || v.value > 0xFFFFFFFFLL) {
      ReportError(ws, Txt::AddressOutOfRange, o.target);
      return false;
    }
    o.kind = Operand::Kind::Relative;
    o.address = static_cast<std::uint32_t>(v.value);
  } else {
    // An absolute expression is used like a number, as a difference of two names always was.
    o.kind = Operand::Kind::Number;
    o.number = v.value;
  }
  return true;
}

}  // namespace

void TakeAddressing(std::string& text, Operand& o) {
  if (!text.empty() && text[0] == '#') {
    o.addressing = Operand::Addressing::Immediate;
    text.erase(0, 1);
  } else if (!text.empty() && text[0] == '@') {
    o.addressing = Operand::Addressing::Indirect;
    text.erase(0, 1);
  }
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, ",X") == 0) {
    o.indexed = true;
    text.erase(text.size() - 2);
  }
}

bool ReadOperand(Workspace& ws, std::string_view written, Operand& o) {
  o = Operand{};
  std::string& text = o.target;
  text = CompactOperand(written);
  TakeAddressing(text, o);
  o.literal = !text.empty() && text[0] == '=';
  std::string difference;  // a difference of two names: a number, not an address
  bool absoluteValue = false;
  if (!o.indexed && text.size() > 1 && text[0] != '-' && TextPos(text, "-") != 0) {
    std::string undefined;
    absoluteValue = SymbolDifference(ws, text, difference, undefined);
  }
  if (!absoluteValue && IsExpressionOperand(text)) return ResolveExpression(ws, o);
  ResolvePlain(ws, o, absoluteValue ? &difference : nullptr);
  return true;
}

bool ReadRegisters(const Workspace& ws, std::string_view operation, std::string_view written,
                   RegisterOperand& registers) {
  const std::string operand = CompactOperand(written);
  const std::size_t comma = operand.find(',');
  const std::string_view first = std::string_view(operand).substr(0, comma);
  const Instruction* instruction = InstructionNamed(operation);
  const OperandForm form = instruction != nullptr ? instruction->form : OperandForm::TwoRegisters;
  std::int64_t n;
  if (comma == std::string::npos) {
    const int reg = RegisterNumber(ws, first);
    if (reg < 0 && form == OperandForm::Number && ReadNumber(first, n) && n >= 0 && n <= 15) {
      registers.first = static_cast<int>(n);  // the supervisor call's number
    } else if (reg < 0) {
      return false;
    } else {
      registers.first = reg;
    }
    registers.second = 0;
    return true;
  }
  const std::string_view second = std::string_view(operand).substr(comma + 1);
  registers.first = RegisterNumber(ws, first);
  if (registers.first < 0) return false;
  if (form == OperandForm::RegisterN) {
    // The second digit holds the shift count less one.
    if (!ReadNumber(second, n) || n < 1 || n > 16) return false;
    registers.second = static_cast<int>(n - 1);
    return true;
  }
  registers.second = RegisterNumber(ws, second);
  return registers.second >= 0;
}
