#pragma once
#include <cstdint>
#include <string>

#include "Machine.h"

/// One instruction as it stands in memory, for the trace and the window.
struct DecodedInstruction {
  std::uint32_t address = 0;
  int length = 1;     ///< bytes; 1 for a byte that is no instruction
  std::string bytes;  ///< the object code in hex, "4B101036"
  std::string text;   ///< "+JSUB 001036", "LDCH 000033,X", "TIXR T"; "BYTE FF" for no instruction
};

/// The instruction at address. A format-3 operand is shown as its address before indexing, with
/// PC-relative and base-relative displacements resolved (the base from the machine's B), then ",X"
/// when indexed; "#" and "@" mark immediate and indirect operands, "+" format 4. Bytes past the end
/// of memory read as zero.
DecodedInstruction Disassemble(const Machine& machine, std::uint32_t address);

/// The registers on one line: "A=000007(7) X=... SW=000000 CC== F=401800000000(1)", each 24-bit
/// register in hex and as a signed decimal, F as raw bits and as a number.
std::string DescribeRegisters(const Machine& machine);

/// A 24-bit register's signed value, and F's value as text ("1.5", "-6").
std::string SignedDecimal(std::uint32_t value24);
std::string FloatText(std::uint64_t raw48);
