/*
 * Turns the bytes at an address into readable instruction text and the registers into one line.
 * Disassemble looks up the first byte, picks a length and operand by format, then collects the hex
 * of that many bytes. It only reads the machine, and because base-relative targets use the current
 * B, it must be called before the instruction runs to show the operand that instruction will use.
 */
#include "Disassembler.h"

#include <cstdio>

#include "Float48.h"
#include "InstructionSet.h"

namespace {

// The width is a minimum: shorter values get leading zeros, longer ones are not cut.
std::string Hex(std::uint64_t v, int width) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%0*llX", width, static_cast<unsigned long long>(v));
  return buf;
}

std::string RegisterText(int number) {
  const std::string_view name = RegisterName(number);
  return name.empty() ? std::to_string(number) : std::string(name);
}

}  // namespace

std::string SignedDecimal(std::uint32_t value24) {
  // Moves bit 23 into the sign position and shifts back, so 0xFFFFFF gives -1 and 0x000007 gives
  // 7. Bits above the 24 are dropped.
  return std::to_string(static_cast<std::int32_t>(value24 << 8) >> 8);
}

std::string FloatText(std::uint64_t raw48) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.12g", Float48ToDouble(raw48));
  return buf;
}

DecodedInstruction Disassemble(const Machine& machine, std::uint32_t address) {
  const std::uint8_t* m = machine.Memory();
  auto byte = [&](std::uint32_t a) -> std::uint32_t { return a < Machine::kMemorySize ? m[a] : 0; };
  DecodedInstruction d;
  d.address = address;
  const std::uint32_t b0 = byte(address), b1 = byte(address + 1), b2 = byte(address + 2);
  const Instruction& info = InstructionFor(static_cast<std::uint8_t>(b0));
  std::string mnemonic(info.mnemonic), operand;
  // A format 1 or 2 opcode with n or i set is no instruction (the machine stops on it).
  if (info.mnemonic.empty() || (info.format < 3 && (b0 & 3) != 0)) {
    d.length = 1;
    mnemonic = "BYTE";
    operand = Hex(b0, 2);
  } else if (info.format == 1) {
    d.length = 1;
  } else if (info.format == 2) {
    d.length = 2;
    const int r1 = static_cast<int>(b1 >> 4), r2 = static_cast<int>(b1 & 15);
    switch (info.form) {
      case OperandForm::Register: operand = RegisterText(r1); break;
      case OperandForm::TwoRegisters: operand = RegisterText(r1) + "," + RegisterText(r2); break;
      // The second half-byte holds the count less one: a second byte of 0x03 reads as "A,4".
      case OperandForm::RegisterN: operand = RegisterText(r1) + "," + std::to_string(r2 + 1); break;
      default: operand = std::to_string(r1); break;
    }
  } else {
    const std::uint32_t ni = b0 & 3;
    std::uint32_t target;
    if (ni == 0) {
      d.length = 3;
      // With n and i both clear, the address is 15 bits and b, p and e belong to it; only the x
      // bit stays apart. Bytes 90 33 after the opcode give 1033 with ",X".
      target = ((b1 & 0x7F) << 8) | b2;
    } else if (b1 & 0x10) {
      d.length = 4;
      mnemonic = "+" + mnemonic;
      target = ((b1 & 0xF) << 16) | (b2 << 8) | byte(address + 3);
    } else {
      d.length = 3;
      const std::uint32_t disp = ((b1 & 0xF) << 8) | b2;
      // The 12-bit displacement is signed and counts from the next instruction: 0xFFD is -3, which
      // leads back to this instruction's own address. The base-relative one below is unsigned.
      if (b1 & 0x20)
        target = address + 3 + static_cast<std::uint32_t>(static_cast<std::int32_t>(disp << 20) >> 20);
      else if (b1 & 0x40)
        target = machine.Regs().B + disp;
      else
        target = disp;
    }
    // Other forms show the mnemonic alone. The target is cut to 24 bits because a negative
    // displacement near address 0 wraps in 32 bits.
    if (info.form == OperandForm::Memory) {
      operand = (ni == 1 ? "#" : ni == 2 ? "@" : "") + Hex(target & 0xFFFFFF, 6);
      if (b1 & 0x80) operand += ",X";
    }
  }
  for (int i = 0; i < d.length; ++i) d.bytes += Hex(byte(address + i), 2);
  d.text = operand.empty() ? mnemonic : mnemonic + " " + operand;
  return d;
}

std::string DescribeRegisters(const Machine& machine) {
  const Registers& r = machine.Regs();
  std::string line;
  const std::pair<const char*, std::uint32_t> regs[] = {{"A", r.A}, {"X", r.X}, {"L", r.L},  {"B", r.B},
                                                        {"S", r.S}, {"T", r.T}, {"PC", r.PC}};
  for (const auto& [name, value] : regs)
    line += std::string(name) + "=" + Hex(value, 6) + "(" + SignedDecimal(value) + ") ";
  line += "SW=" + Hex(r.SW, 6) + " CC=" + machine.ConditionCode();
  line += " F=" + Hex(r.F, 12) + "(" + FloatText(r.F) + ")";
  return line;
}
