/*
 * Holds statements to what the plain SIC machine can express and builds their three-byte code as
 * hex text. CheckSicStatement does the filtering by table row, name and first operand character.
 * EncodeSicInstruction repeats that filter, resolves the operand, checks its range and leaves the
 * result in CurObjCode, AddrFlags and the current statement's record.
 */
#include "SicMode.h"

#include "Directives.h"
#include "HexText.h"
#include "InstructionSet.h"
#include "Lookups.h"
#include "Operand.h"
#include "StatementRecording.h"
#include "Texts.h"
#include "Workspace.h"

namespace {

constexpr std::int64_t kSicAddressLast = 0x7FFF;  // 15 bits
constexpr std::uint32_t kIndexBit = 0x8000;

bool Refuse(Workspace& ws, std::string_view message, std::string_view subject) {
  ReportError(ws, message, subject);
  return false;
}

}  // namespace

bool IsSicOperation(std::string_view name) {
  const Instruction* instruction = InstructionNamed(name);
  return instruction != nullptr && instruction->sic;
}

bool CheckSicStatement(Workspace& ws, const OperationForm& form, const DirectiveRow* directive) {
  const std::string& op = ws.CurOpcode;
  if (directive != nullptr) {
    // The base register is SIC/XE's; the other directives mean the same on both machines.
    const bool base = directive->kind == DirectiveKind::Base || directive->kind == DirectiveKind::NoBase;
    return base ? Refuse(ws, Txt::SicNoDirective, op) : true;
  }
  if (form.row == 0 || IsDirectiveRow(ws, form.row)) return true;  // reported as it is in SIC/XE
  // Tested before the name, so a "+" is the construct reported even when SIC lacks the operation
  // as well.
  if (form.extended) return Refuse(ws, Txt::SicNoExtended, op);
  if (!IsSicOperation(op)) return Refuse(ws, Txt::SicNoInstruction, op);
  const std::string& operand = ws.CurOperand;
  // Must precede the tests below, which read the first character.
  if (operand.empty()) return true;
  if (operand[0] == '#') return Refuse(ws, Txt::SicNoImmediate, operand);
  if (operand[0] == '@') return Refuse(ws, Txt::SicNoIndirect, operand);
  if (operand[0] == '=') return Refuse(ws, Txt::SicNoLiteral, operand);
  return true;
}

bool EncodeSicInstruction(Workspace& ws, const OperationForm& form, const std::string& opcode) {
  // Pass 2 checks again: the mode may have been switched on after pass 1.
  if (!CheckSicStatement(ws, form, nullptr)) return false;
  Operand target;
  if (!ReadOperand(ws, ws.CurOperand, target)) return false;
  std::int64_t address = 0;
  switch (target.kind) {
    // Without an operand the address field stays 0: operation code 4C gives 4C0000.
    case Operand::Kind::None: break;
    case Operand::Kind::Relative:
    case Operand::Kind::Absolute: address = target.address; break;
    case Operand::Kind::Number: address = target.number; break;
    case Operand::Kind::Undefined: return Refuse(ws, target.target, Txt::Undefined);
    case Operand::Kind::External: return Refuse(ws, Txt::ExternalNeedsFormat4, ws.CurOperand);
  }
  // Has to come before the cast: an address of 0x8000 would otherwise set the index bit without
  // any ",X".
  if (address < 0 || address > kSicAddressLast) return Refuse(ws, Txt::AddressOutOfRange, ws.CurOperand);
  // Address 0x1039 with ",X" becomes 0x9039, so operation code 54 yields 549039.
  const std::uint32_t low = (target.indexed ? kIndexBit : 0u) | static_cast<std::uint32_t>(address);
  ws.AddrFlags = target.indexed ? 8 : 0;
  AddressDecision decision;
  decision.placement = Placement::Sic;
  decision.flags = static_cast<std::uint8_t>(ws.AddrFlags);
  decision.target = address;
  RecordDecision(ws, decision);
  ws.CurObjCode = opcode + ToHexText(static_cast<std::int32_t>(low), 4);
  return true;
}
