#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Devices.h"

/// The machine's registers. The 24-bit ones hold their value in the low 24 bits; F holds the raw
/// 48 bits of a floating-point number. The condition code lives in SW (see ConditionCode).
struct Registers {
  std::uint32_t A = 0, X = 0, L = 0, B = 0, S = 0, T = 0, PC = 0, SW = 0;
  std::uint64_t F = 0;
};

/// Why Run returned.
enum class StopKind {
  Ended,       ///< the program jumped to itself or returned to the address L held at start
  StepLimit,   ///< the number of instructions asked for was executed
  Breakpoint,  ///< the next instruction is at a breakpoint
  Error,       ///< an instruction could not be executed; PC still names it
};

struct StopReason {
  StopKind kind;
  std::string message;  ///< code page 949; an error names the instruction's address
};

/// A SIC/XE machine: 1 MB of memory, the registers, every instruction of the instruction set, and
/// devices for TD, RD and WD. SIO, HIO, TIO, LPS, STI, SSK and SVC, which need an operating system
/// behind them, stop the machine with a message naming the instruction.
class Machine {
 public:
  static constexpr std::uint32_t kMemorySize = 0x100000;
  /// The return address L holds at start, outside memory, so that a return from the main routine
  /// (RSUB, J @RETADR) is told apart from any jump the program can make into memory.
  static constexpr std::uint32_t kReturnAddress = 0xFFFFFF;
  /// Condition code values in SW's bits 6 and 7 (counting from the left of 24).
  static constexpr std::uint32_t kEqual = 0, kLess = 1, kGreater = 2;
  static constexpr int kConditionShift = 16;

  explicit Machine(Devices& devices);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  /// The memory, kMemorySize bytes (readable a few bytes beyond, always zero there).
  std::uint8_t* Memory() { return memory_.data(); }
  const std::uint8_t* Memory() const { return memory_.data(); }
  void ClearMemory();

  Registers& Regs() { return regs_; }
  const Registers& Regs() const { return regs_; }
  /// '<', '=' or '>' from SW.
  char ConditionCode() const;

  /// Registers to zero, PC to start, L to kReturnAddress; the count of executed instructions to
  /// zero. Memory and breakpoints are kept.
  void Reset(std::uint32_t start);

  /// Executes at most maxSteps instructions. A breakpoint stops before its instruction, except
  /// for the first instruction of this call, so that Run continues from a breakpoint.
  StopReason Run(std::uint64_t maxSteps);

  void SetBreakpoint(std::uint32_t address, bool on);
  void ClearBreakpoints();
  /// Instructions executed since Reset.
  std::uint64_t Executed() const { return executed_; }

 private:
  template <bool kBreakpoints>
  StopReason RunLoop(std::uint64_t maxSteps);

  Devices& devices_;
  std::vector<std::uint8_t> memory_;
  std::vector<std::uint8_t> breakpoints_;  // one flag per address; empty while none is set
  std::size_t breakpointCount_ = 0;
  Registers regs_;
  std::uint64_t executed_ = 0;
};
