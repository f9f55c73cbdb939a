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
#include "Operand.h"
#include "OperandLexer.h"
#include "OperationForm.h"
#include "SicMode.h"
#include "StatementRecording.h"
#include "SymbolValues.h"
#include "Texts.h"
#include "Workspace.h"

namespace {

constexpr int kN = 32, kI = 16, kX = 8, kB = 4, kP = 2, kE = 1;

[[gnu::cold]] bool Reject(Workspace& ws, std::string_view message, std::string_view subject) {
  ReportError(ws, message, subject);
  return false;
}

std::uint32_t HexValue(std::string_view text) {
  std::uint32_t v;
  if (!ParseHex32(text, v)) throw ConversionError("0x" + std::string(text));
  return v;
}

bool EncodeFormat2(Workspace& ws, const std::string& opcode, std::string_view operation) {
  RegisterOperand registers;
  if (!ReadRegisters(ws, operation, ws.CurOperand, registers)) return Reject(ws, Txt::BadRegister, ws.CurOperand);
  ws.CurObjCode = opcode + ToHexText(registers.first, 1) + ToHexText(registers.second, 1);
  return true;
}

// The statement being encoded: its location, its n i x b p e flags as they are set, the operand
// as written (for messages), and whether the program may be loaded elsewhere than it was
// assembled for.
struct Encoding {
  std::string_view location;
  int flags = 0;
  std::string_view written;
  bool relocatable = true;
  AddressDecision decision{};  ///< what the statement record keeps of the choices below
  bool Immediate() const { return (flags & (kN | kI)) == kI; }
};

// A program that STARTs at an address other than 0 is absolute: it is loaded where it says, as the
// textbook's SIC programs are. Every other program may be loaded anywhere.
bool IsRelocatableProgram(const Workspace& ws) {
  std::uint32_t start;
  return !ParseHex32(ws.StartAddr, start) || start == 0;
}

// The address itself in the field, with b=p=0: direct when it fits 12 bits, else (simple
// addressing only) the SIC form with a 15-bit address. An address that moves with the program gets
// a modification row for the 12 bits of the direct form; the SIC form's 15 bits can be named by no
// modification record, so a relocatable program cannot have them.
bool PlaceDirect(Workspace& ws, Encoding& e, std::uint32_t target, bool moves, std::string& field, bool& sic) {
  AddressDecision& d = e.decision;
  d.target = target;
  if (target <= 0xFFF) {
    field = ToHexText(static_cast<std::int32_t>(target), 3);
    if (moves) AddModRecord(ws, HexCalc(ws, e.location, "1", '+'), "03", "");
    d.placement = Placement::Direct;
    return true;
  }
  d.refused |= PlacementBit(Placement::Direct);
  if ((e.flags & (kN | kI)) == (kN | kI) && target <= 0x7FFF) {
    if (moves) return Reject(ws, Txt::SicFormNotRelocatable, e.written);
    sic = true;
    field = ToHexText(static_cast<std::int32_t>(target), 4);
    d.placement = Placement::SicForm;
    return true;
  }
  d.refused |= PlacementBit(Placement::SicForm);
  return Reject(ws, Txt::AddressOutOfRange, e.written);
}

// The format-3 address field for a target address that moves with the program: PC-relative when
// the signed distance from the next instruction fits -2048..2047, else base-relative within 0..4095
// of the base value, else the address itself (PlaceDirect). Sets the flags' b and p; `sic` tells
// that the SIC form was chosen.
bool PlaceTarget(Workspace& ws, Encoding& e, std::uint32_t target, std::string& field, bool& sic) {
  AddressDecision& d = e.decision;
  const std::uint32_t pc = HexValue(HexCalc(ws, e.location, "3", '+'));
  d.target = target;
  d.pc = pc;
  const auto fromPc = static_cast<std::int32_t>(target - pc);
  if (fromPc >= -2048 && fromPc <= 2047) {
    e.flags += kP;
    field = ToHexText(fromPc & 0xFFF, 3);
    d.placement = Placement::PcRelative;
    return true;
  }
  d.refused |= PlacementBit(Placement::PcRelative);
  const std::string base = ws.SYMtab.Cell(2, FindRegister(ws, "B"));
  if (!base.empty()) {
    d.base = HexValue(base);
    const auto fromBase = static_cast<std::int64_t>(target) - d.base;
    if (fromBase >= 0 && fromBase <= 4095) {
      e.flags += kB;
      field = ToHexText(static_cast<std::int32_t>(fromBase), 3);
      d.placement = Placement::BaseRelative;
      return true;
    }
  }
  d.refused |= PlacementBit(Placement::BaseRelative);
  return PlaceDirect(ws, e, target, e.relocatable, field, sic);
}

bool EncodeFormat3(Workspace& ws, Encoding& e, const Operand& target, std::string& field, bool& sic) {
  using Kind = Operand::Kind;
  switch (target.kind) {
    case Kind::None: field = "000"; return true;
    case Kind::Relative: return PlaceTarget(ws, e, target.address, field, sic);
    case Kind::Absolute:
      // An absolute symbol stands for its number: after "#" a value, else an address that stays
      // where it is wherever the program is loaded, so never relative to PC or to the base.
      if (e.Immediate()) {
        if (target.address > 0xFFF) return Reject(ws, Txt::OperandOutOfRange, e.written);
        field = ToHexText(static_cast<std::int32_t>(target.address), 3);
        e.decision.placement = Placement::Value;
        e.decision.target = target.address;
        return true;
      }
      return PlaceDirect(ws, e, target.address, false, field, sic);
    case Kind::Number:
      if (target.number > 0xFFF || target.number < (e.Immediate() ? -2048 : 0))
        return Reject(ws, Txt::OperandOutOfRange, e.written);
      field = ToHexText(static_cast<std::int32_t>(target.number) & 0xFFF, 3);
      e.decision.placement = Placement::Value;
      e.decision.target = target.number;
      return true;
    case Kind::External: return Reject(ws, Txt::ExternalNeedsFormat4, e.written);
    case Kind::Undefined: break;
  }
  return false;
}

bool EncodeFormat4(Workspace& ws, Encoding& e, const Operand& target, std::string& field) {
  using Kind = Operand::Kind;
  e.decision.placement = Placement::Extended;
  if (target.kind == Kind::Relative || target.kind == Kind::Absolute) e.decision.target = target.address;
  if (target.kind == Kind::Number || target.kind == Kind::External) e.decision.target = target.number;
  switch (target.kind) {
    case Kind::None: field = "00000"; return true;
    case Kind::Relative:
      if (target.address > 0xFFFFF) return Reject(ws, Txt::AddressOutOfRange, e.written);
      field = ToHexText(static_cast<std::int32_t>(target.address), 5);
      AddModRecord(ws, HexCalc(ws, e.location, "1", '+'), "05", "");
      return true;
    case Kind::Absolute:
      // An absolute value stays where it is when the program moves: no modification row.
      if (target.address > 0xFFFFF) return Reject(ws, Txt::OperandOutOfRange, e.written);
      field = ToHexText(static_cast<std::int32_t>(target.address), 5);
      return true;
    case Kind::Number:
      if (target.number > 0xFFFFF || target.number < (e.Immediate() ? -0x80000 : 0))
        return Reject(ws, Txt::OperandOutOfRange, e.written);
      field = ToHexText(static_cast<std::int32_t>(target.number) & 0xFFFFF, 5);
      return true;
    case Kind::External: {
      if (target.number < 0 || target.number > 0xFFFFF) return Reject(ws, Txt::OperandOutOfRange, e.written);
      field = ToHexText(static_cast<std::int32_t>(target.number), 5);
      const std::string fieldAddress = HexCalc(ws, e.location, "1", '+');
      if (target.moves) AddModRecord(ws, fieldAddress, "05", "");
      for (const ExternalTerm& t : target.externals)
        AddModRecord(ws, fieldAddress, "05", (t.sign > 0 ? "+" : "-") + t.name);
      return true;
    }
    case Kind::Undefined: break;
  }
  return false;
}

int AddressingFlags(const Operand& o) {
  int flags = 0;
  switch (o.addressing) {
    case Operand::Addressing::Immediate: flags = kI; break;
    case Operand::Addressing::Indirect: flags = kN; break;
    case Operand::Addressing::Simple: flags = kN | kI; break;
  }
  return o.indexed ? flags + kX : flags;
}

}  // namespace

bool ExtendedNumberFits(std::string_view written) {
  std::string text = CompactOperand(written);
  Operand o;
  TakeAddressing(text, o);
  std::int64_t n;
  if (!ReadNumber(text, n)) return true;
  return n <= 0xFFFFF && n >= (o.addressing == Operand::Addressing::Immediate ? -0x80000 : 0);
}

bool EncodeInstruction(Workspace& ws) {
  ws.CurObjCode.clear();
  const OperationForm form = ReadOperationForm(ws, ws.CurOpcode);
  if (form.row == 0) return Reject(ws, Txt::InvalidOpcode, ws.CurOpcode);
  const std::string_view operation = std::string_view(ws.CurOpcode).substr(form.extended ? 1 : 0);

  const std::string opcode = ws.OPtab.Cell(3, form.row);
  const std::string& format = ws.OPtab.Cell(2, form.row);
  if (opcode == "--") return true;
  if (ws.SicMode) return EncodeSicInstruction(ws, form, opcode);
  if (format == "1" || format == "2") {
    if (form.extended) return Reject(ws, Txt::NoExtendedForm, ws.CurOpcode);
    if (format == "1") {
      ws.CurObjCode = opcode;
      return true;
    }
    return EncodeFormat2(ws, opcode, operation);
  }

  Operand target;
  if (!ReadOperand(ws, ws.CurOperand, target)) return false;
  // The machine adds X only to a simple address: with # or @ the x bit would be read another way.
  if (target.indexed && target.addressing != Operand::Addressing::Simple)
    return Reject(ws, Txt::IndexedNeedsSimple, ws.CurOperand);
  if (target.kind == Operand::Kind::Undefined) return Reject(ws, target.target, Txt::Undefined);

  Encoding e{ws.LocCtr, AddressingFlags(target), ws.CurOperand, IsRelocatableProgram(ws)};
  std::string field;
  bool sic = false;
  if (form.extended) {
    e.flags += kE;
    if (!EncodeFormat4(ws, e, target, field)) return false;
  } else if (!EncodeFormat3(ws, e, target, field, sic)) {
    return false;
  }
  if (sic) {
    // The SIC form: the operation code with n and i clear, then x and a 15-bit address.
    const std::uint32_t low = (e.flags & kX ? 0x8000u : 0u) | HexValue(field);
    ws.AddrFlags = e.flags & kX;
    e.decision.flags = static_cast<std::uint8_t>(ws.AddrFlags);
    RecordDecision(ws, e.decision);
    ws.CurObjCode =
        ToHexText(static_cast<std::int32_t>(HexValue(opcode) & 0xFC), 2) + ToHexText(static_cast<std::int32_t>(low), 4);
    return true;
  }
  ws.AddrFlags = e.flags;
  e.decision.flags = static_cast<std::uint8_t>(e.flags);
  RecordDecision(ws, e.decision);
  ws.CurObjCode = HexCalc(ws, opcode + "0", ToHexText(e.flags, 2), '+') + field;
  return true;
}
