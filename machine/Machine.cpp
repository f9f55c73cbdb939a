#include "Machine.h"

#include <array>
#include <cmath>
#include <string_view>

#include "Float48.h"
#include "InstructionSet.h"
#include "Texts.h"

namespace {

constexpr std::uint32_t kWordMask = 0xFFFFFF;
// Bytes past the end of memory that an instruction fetch may read before its length is checked.
constexpr std::uint32_t kGuardBytes = 8;
constexpr std::uint32_t kMemorySize = Machine::kMemorySize;

inline std::int32_t Signed24(std::uint32_t v) { return static_cast<std::int32_t>(v << 8) >> 8; }

// At least width digits; more when the value needs them, so an address never reads wrong.
std::string Hex(std::uint32_t v, int width) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string s;
  do {
    s.insert(s.begin(), kDigits[v & 15]);
    v >>= 4;
  } while (v != 0 || static_cast<int>(s.size()) < width);
  return s;
}

// "주소 001234 : " + what + detail: every machine error names the instruction's address.
StopReason Fault(std::uint32_t pc, std::string_view what, std::string_view detail) {
  std::string text(Txt::MachineAddress);
  text += Hex(pc, 6);
  text += " : ";
  text += what;
  text += detail;
  return {StopKind::Error, std::move(text)};
}

}  // namespace

Machine::Machine(Devices& devices) : devices_(devices), memory_(kMemorySize + kGuardBytes, 0) {}

void Machine::ClearMemory() { std::fill(memory_.begin(), memory_.end(), 0); }

char Machine::ConditionCode() const {
  switch ((regs_.SW >> kConditionShift) & 3) {
    case kLess: return '<';
    case kGreater: return '>';
    default: return '=';
  }
}

void Machine::Reset(std::uint32_t start) {
  regs_ = Registers{};
  regs_.PC = start;
  regs_.L = kReturnAddress;
  executed_ = 0;
}

void Machine::SetBreakpoint(std::uint32_t address, bool on) {
  if (address >= kMemorySize) return;
  if (breakpoints_.empty()) breakpoints_.assign(kMemorySize, 0);
  if (breakpoints_[address] != on) breakpointCount_ += on ? 1 : -1;
  breakpoints_[address] = on;
}

void Machine::ClearBreakpoints() {
  breakpoints_.clear();
  breakpointCount_ = 0;
}

StopReason Machine::Run(std::uint64_t maxSteps) {
  return breakpointCount_ ? RunLoop<true>(maxSteps) : RunLoop<false>(maxSteps);
}

namespace {

// How an instruction ended: the next one follows, the program ended (a jump to itself), or it
// failed, and the run's stop says why.
enum class Step : std::uint8_t { Next, Ended, Failed };

// What the instructions reach besides the registers: the memory, the devices, the address of the
// instruction being executed and, after a failure, why the run stopped.
struct Context {
  std::uint8_t* m;
  Devices& devices;
  std::uint32_t pc;
  StopReason& stop;
};

// Every failure names the instruction's address; the loop puts PC back on the instruction.
[[gnu::cold]] [[gnu::noinline]] Step Fail(Context& c, std::string_view what, std::string_view detail) {
  c.stop = Fault(c.pc, what, detail);
  return Step::Failed;
}

[[gnu::cold]] [[gnu::noinline]] Step FailOn(Context& c, std::string_view what, std::uint8_t firstByte) {
  return Fail(c, what, InstructionFor(firstByte).mnemonic);
}

[[gnu::cold]] [[gnu::noinline]] Step FailOutside(Context& c, std::uint32_t address) {
  return Fail(c, Txt::MemoryOutOfRange, Hex(address, 6));
}

[[gnu::cold]] [[gnu::noinline]] Step FailRegister(Context& c, std::uint8_t firstByte, std::uint8_t b1) {
  return Fail(c, Txt::BadRegister, std::string(InstructionFor(firstByte).mnemonic) + " " + Hex(b1, 2));
}

// A 24-bit register by number; false for F, 7 and numbers without a register.
[[gnu::always_inline]] inline bool Get(const Registers& r, int n, std::uint32_t& v) {
  switch (n) {
    case 0: v = r.A; return true;
    case 1: v = r.X; return true;
    case 2: v = r.L; return true;
    case 3: v = r.B; return true;
    case 4: v = r.S; return true;
    case 5: v = r.T; return true;
    case 8: v = r.PC; return true;
    case 9: v = r.SW; return true;
    default: return false;
  }
}

[[gnu::always_inline]] inline void Set(Registers& r, int n, std::uint32_t v) {
  switch (n) {
    case 0: r.A = v; break;
    case 1: r.X = v; break;
    case 2: r.L = v; break;
    case 3: r.B = v; break;
    case 4: r.S = v; break;
    case 5: r.T = v; break;
    case 8: r.PC = v; break;
    case 9: r.SW = v; break;
    default: break;
  }
}

template <typename T>
[[gnu::always_inline]] inline void SetCondition(Registers& r, T a, T b) {
  const std::uint32_t cc = a < b ? Machine::kLess : a > b ? Machine::kGreater : Machine::kEqual;
  r.SW = (r.SW & ~(3u << Machine::kConditionShift)) | (cc << Machine::kConditionShift);
}

[[gnu::always_inline]] inline std::uint32_t Condition(const Registers& r) {
  return (r.SW >> Machine::kConditionShift) & 3;
}

[[gnu::always_inline]] inline bool Fits(std::uint32_t address, std::uint32_t size) {
  return address <= kMemorySize - size;
}

[[gnu::always_inline]] inline std::uint32_t Word(const std::uint8_t* m, std::uint32_t a) {
  return (m[a] << 16) | (m[a + 1] << 8) | m[a + 2];
}

[[gnu::always_inline]] inline void PutWord(std::uint8_t* m, std::uint32_t a, std::uint32_t v) {
  m[a] = static_cast<std::uint8_t>(v >> 16);
  m[a + 1] = static_cast<std::uint8_t>(v >> 8);
  m[a + 2] = static_cast<std::uint8_t>(v);
}

// Format 1: one byte, no operand.
[[gnu::always_inline]] inline Step Format1(Registers& r, Context& c, std::uint8_t b0) {
  switch (b0) {
    case 0xC4: {  // FIX
      const double v = std::trunc(Float48ToDouble(r.F));
      if (v < -8388608.0 || v > 8388607.0) return FailOn(c, Txt::FloatOutOfRange, b0);
      r.A = static_cast<std::uint32_t>(static_cast<std::int32_t>(v)) & kWordMask;
      break;
    }
    case 0xC0: {  // FLOAT
      std::uint64_t f = 0;
      DoubleToFloat48(Signed24(r.A), f);
      r.F = f;
      break;
    }
    case 0xC8: {  // NORM
      std::uint64_t f = 0;
      DoubleToFloat48(Float48ToDouble(r.F), f);
      r.F = f;
      break;
    }
    default: return FailOn(c, Txt::NotExecutable, b0);  // SIO, HIO, TIO
  }
  r.PC = c.pc + 1;
  return Step::Next;
}

// Format 2: register numbers (or SVC's number) in the second byte.
[[gnu::always_inline]] inline Step Format2(Registers& r, Context& c, std::uint8_t b0, std::uint8_t b1) {
  if (c.pc + 2 > kMemorySize) return FailOutside(c, c.pc + 1);
  r.PC = c.pc + 2;  // before the operation, which may set PC itself (RMO A,PC)
  const int n1 = b1 >> 4, n2 = b1 & 15;
  std::uint32_t v1 = 0, v2 = 0;
  switch (b0) {
    case 0xB8:  // TIXR: r1 is read after X went up, so TIXR X compares X with itself
      if (!Get(r, n1, v1)) return FailRegister(c, b0, b1);
      r.X = (r.X + 1) & kWordMask;
      Get(r, n1, v1);
      SetCondition(r, Signed24(r.X), Signed24(v1));
      return Step::Next;
    case 0xB4:  // CLEAR
      if (n1 == 6) {
        r.F = 0;
        return Step::Next;
      }
      if (!Get(r, n1, v1)) return FailRegister(c, b0, b1);
      Set(r, n1, 0);
      return Step::Next;
    case 0xA4:    // SHIFTL r1,n: circular
    case 0xA8: {  // SHIFTR r1,n: the sign bit fills from the left
      if (!Get(r, n1, v1)) return FailRegister(c, b0, b1);
      const int count = n2 + 1;
      Set(r, n1,
          b0 == 0xA4 ? ((v1 << count) | (v1 >> (24 - count))) & kWordMask
                     : static_cast<std::uint32_t>(Signed24(v1) >> count) & kWordMask);
      return Step::Next;
    }
    case 0xB0: return FailOn(c, Txt::NotExecutable, b0);  // SVC
    default: break;                                       // ADDR, SUBR, MULR, DIVR, COMPR, RMO: r1,r2
  }
  if (!Get(r, n1, v1) || !Get(r, n2, v2)) return FailRegister(c, b0, b1);
  const std::int32_t a = Signed24(v1), b = Signed24(v2);
  switch (b0) {
    case 0x90: Set(r, n2, static_cast<std::uint32_t>(b + a) & kWordMask); break;  // ADDR: r2 <- r2 + r1
    case 0x94: Set(r, n2, static_cast<std::uint32_t>(b - a) & kWordMask); break;  // SUBR
    case 0x98: Set(r, n2, static_cast<std::uint32_t>(static_cast<std::int64_t>(b) * a) & kWordMask); break;
    case 0x9C:  // DIVR
      if (a == 0) return FailOn(c, Txt::DivideByZero, b0);
      Set(r, n2, static_cast<std::uint32_t>(b / a) & kWordMask);
      break;
    case 0xA0: SetCondition(r, a, b); break;  // COMPR r1,r2: r1 : r2
    default: Set(r, n2, v1); break;           // RMO r1,r2: r2 <- r1
  }
  return Step::Next;
}

// The operand of a format 3 or 4 instruction: its target address, and whether it is the value
// itself (immediate).
struct Target {
  std::uint32_t address;
  bool immediate;
};

// A word operand: the value itself, or memory that must lie inside.
[[gnu::always_inline]] inline bool LoadWord(Context& c, Target t, std::uint32_t& v) {
  if (t.immediate) {
    v = t.address & kWordMask;
    return true;
  }
  if (!Fits(t.address, 3)) return false;
  v = Word(c.m, t.address);
  return true;
}

[[gnu::always_inline]] inline bool LoadByte(Context& c, Target t, std::uint32_t& v) {
  if (t.immediate) {
    v = t.address & 0xFF;
    return true;
  }
  if (!Fits(t.address, 1)) return false;
  v = c.m[t.address];
  return true;
}

[[gnu::always_inline]] inline bool LoadFloat(Context& c, Target t, std::uint64_t& v) {
  if (t.immediate) {
    v = t.address;
    return true;
  }
  if (!Fits(t.address, 6)) return false;
  v = (static_cast<std::uint64_t>(Word(c.m, t.address)) << 24) | Word(c.m, t.address + 3);
  return true;
}

[[gnu::always_inline]] inline bool StoreWord(Context& c, Target t, std::uint32_t v) {
  if (!Fits(t.address, 3)) return false;
  PutWord(c.m, t.address, v);
  return true;
}

[[gnu::always_inline]] inline Step FloatArithmetic(Registers& r, Context& c, Target t, std::uint8_t op) {
  std::uint64_t v = 0;
  if (!LoadFloat(c, t, v)) return FailOutside(c, t.address);
  if (op == 0x88) {  // COMPF: a double holds both values exactly
    SetCondition(r, Float48ToDouble(r.F), Float48ToDouble(v));
    return Step::Next;
  }
  FloatOperation operation = FloatOperation::Add;
  switch (op) {
    case 0x5C: operation = FloatOperation::Subtract; break;
    case 0x60: operation = FloatOperation::Multiply; break;
    case 0x64:
      if (Float48ToDouble(v) == 0.0) return FailOn(c, Txt::DivideByZero, op);
      operation = FloatOperation::Divide;
      break;
    default: break;
  }
  std::uint64_t f = r.F;
  if (!Float48Arithmetic(operation, f, v, f)) return FailOn(c, Txt::FloatOutOfRange, op);
  r.F = f;
  return Step::Next;
}

// TD, RD and WD: the device number is the operand's byte.
[[gnu::always_inline]] inline Step Device(Registers& r, Context& c, Target t, std::uint8_t op) {
  std::uint32_t device = 0;
  if (!LoadByte(c, t, device)) return FailOutside(c, t.address);
  if (op == 0xE0) {  // TD: ready is "<"
    SetCondition(r, c.devices.Test(static_cast<std::uint8_t>(device)) ? -1 : 0, 0);
    return Step::Next;
  }
  std::string error;
  std::uint8_t byte = static_cast<std::uint8_t>(r.A);
  const bool ok = op == 0xD8 ? c.devices.Read(static_cast<std::uint8_t>(device), byte, error)
                             : c.devices.Write(static_cast<std::uint8_t>(device), byte, error);
  if (!ok) return Fail(c, error, "");
  if (op == 0xD8) r.A = (r.A & 0xFFFF00) | byte;
  return Step::Next;
}

// A jump: to itself it ends the program.
[[gnu::always_inline]] inline Step Jump(Registers& r, Context& c, std::uint32_t target) {
  if (target == c.pc) return Step::Ended;
  r.PC = target;
  return Step::Next;
}

// The operation of a format 3 or 4 instruction on its target; PC is already the next one's.
[[gnu::always_inline]] inline Step Operate(Registers& r, Context& c, std::uint8_t op, Target t) {
  std::uint32_t v = 0;
  switch (op) {
    case 0x38: return Condition(r) == Machine::kLess ? Jump(r, c, t.address) : Step::Next;     // JLT
    case 0x30: return Condition(r) == Machine::kEqual ? Jump(r, c, t.address) : Step::Next;    // JEQ
    case 0x34: return Condition(r) == Machine::kGreater ? Jump(r, c, t.address) : Step::Next;  // JGT
    case 0x3C: return Jump(r, c, t.address);                                                   // J
    case 0x48:                                                                                 // JSUB
      r.L = r.PC;
      r.PC = t.address;
      return Step::Next;
    case 0x4C: r.PC = r.L; return Step::Next;                                          // RSUB
    case 0x0C: return StoreWord(c, t, r.A) ? Step::Next : FailOutside(c, t.address);   // STA
    case 0x10: return StoreWord(c, t, r.X) ? Step::Next : FailOutside(c, t.address);   // STX
    case 0x14: return StoreWord(c, t, r.L) ? Step::Next : FailOutside(c, t.address);   // STL
    case 0x78: return StoreWord(c, t, r.B) ? Step::Next : FailOutside(c, t.address);   // STB
    case 0x7C: return StoreWord(c, t, r.S) ? Step::Next : FailOutside(c, t.address);   // STS
    case 0x84: return StoreWord(c, t, r.T) ? Step::Next : FailOutside(c, t.address);   // STT
    case 0xE8: return StoreWord(c, t, r.SW) ? Step::Next : FailOutside(c, t.address);  // STSW
    case 0x54:                                                                         // STCH
      if (!Fits(t.address, 1)) return FailOutside(c, t.address);
      c.m[t.address] = static_cast<std::uint8_t>(r.A);
      return Step::Next;
    case 0x80:  // STF
      if (!Fits(t.address, 6)) return FailOutside(c, t.address);
      PutWord(c.m, t.address, static_cast<std::uint32_t>(r.F >> 24) & kWordMask);
      PutWord(c.m, t.address + 3, static_cast<std::uint32_t>(r.F) & kWordMask);
      return Step::Next;
    case 0x50:  // LDCH
      if (!LoadByte(c, t, v)) return FailOutside(c, t.address);
      r.A = (r.A & 0xFFFF00) | v;
      return Step::Next;
    case 0x70: {  // LDF
      std::uint64_t f = 0;
      if (!LoadFloat(c, t, f)) return FailOutside(c, t.address);
      r.F = f;
      return Step::Next;
    }
    case 0x58:  // ADDF
    case 0x5C:  // SUBF
    case 0x60:  // MULF
    case 0x64:  // DIVF
    case 0x88:  // COMPF
      return FloatArithmetic(r, c, t, op);
    case 0xE0:  // TD
    case 0xD8:  // RD
    case 0xDC:  // WD
      return Device(r, c, t, op);
    case 0xD0:  // LPS
    case 0xD4:  // STI
    case 0xEC:  // SSK
      return FailOn(c, Txt::NotExecutable, op);
    default: break;
  }
  // The rest take a word: LDA, LDX, LDL, LDB, LDS, LDT, ADD, SUB, MUL, DIV, AND, OR, COMP, TIX.
  if (!LoadWord(c, t, v)) return FailOutside(c, t.address);
  switch (op) {
    case 0x00: r.A = v; break;                      // LDA
    case 0x04: r.X = v; break;                      // LDX
    case 0x08: r.L = v; break;                      // LDL
    case 0x68: r.B = v; break;                      // LDB
    case 0x6C: r.S = v; break;                      // LDS
    case 0x74: r.T = v; break;                      // LDT
    case 0x18: r.A = (r.A + v) & kWordMask; break;  // ADD
    case 0x1C: r.A = (r.A - v) & kWordMask; break;  // SUB
    case 0x20:
      r.A = static_cast<std::uint32_t>(static_cast<std::int64_t>(Signed24(r.A)) * Signed24(v)) & kWordMask;
      break;
    case 0x24:  // DIV
      if (v == 0) return FailOn(c, Txt::DivideByZero, op);
      r.A = static_cast<std::uint32_t>(Signed24(r.A) / Signed24(v)) & kWordMask;
      break;
    case 0x40: r.A &= v; break;                                     // AND
    case 0x44: r.A |= v; break;                                     // OR
    case 0x28: SetCondition(r, Signed24(r.A), Signed24(v)); break;  // COMP
    default:                                                        // TIX
      r.X = (r.X + 1) & kWordMask;
      SetCondition(r, Signed24(r.X), Signed24(v));
      break;
  }
  return Step::Next;
}

// Formats 3 and 4: the target address from the flags, then the operation on it.
[[gnu::always_inline]] inline Step Format34(Registers& r, Context& c, std::uint8_t b0, std::uint8_t b1) {
  const std::uint8_t* m = c.m;
  const std::uint32_t pc = c.pc, ni = b0 & 3u;
  std::uint32_t ta = 0, next = pc + 3;
  if (ni == 0) {  // SIC form: a 15-bit address
    ta = ((b1 & 0x7Fu) << 8) | m[pc + 2];
  } else if (b1 & 0x10) {  // format 4: a 20-bit address
    if (b1 & 0x60) return FailOn(c, Txt::BadAddressing, b0);
    ta = ((b1 & 0xFu) << 16) | (m[pc + 2] << 8) | m[pc + 3];
    next = pc + 4;
  } else {
    const std::uint32_t disp = ((b1 & 0xFu) << 8) | m[pc + 2];
    switch (b1 & 0x60) {
      case 0x20: ta = next + static_cast<std::uint32_t>(static_cast<std::int32_t>(disp << 20) >> 20); break;
      case 0x40: ta = r.B + disp; break;
      case 0x00: ta = disp; break;
      default: return FailOn(c, Txt::BadAddressing, b0);
    }
  }
  if (next > kMemorySize) return FailOutside(c, next - 1);
  if (b1 & 0x80) ta += r.X;
  if (ni == 2) {  // indirect: the word at the target is the address
    if (!Fits(ta, 3)) return FailOutside(c, ta);
    ta = Word(m, ta);
  }
  r.PC = next;
  return Operate(r, c, static_cast<std::uint8_t>(b0 & 0xFC), Target{ta, ni == 1});
}

// The format of every first byte, from the instruction table: 0 for a byte that is no instruction,
// an opcode the table lacks or one of format 1 or 2 with the n or i bits set (91 or C5 is no
// instruction, not ADDR or FIX). A table of bytes, so that the dispatch costs one load.
constexpr std::array<std::uint8_t, 256> MakeFormats() {
  std::array<std::uint8_t, 256> formats{};
  for (const Instruction& i : kInstructionSet)
    for (int ni = 0; ni < 4; ++ni)
      if (i.format == 3 || ni == 0) formats[i.opcode | ni] = static_cast<std::uint8_t>(i.format);
  return formats;
}

constexpr std::array<std::uint8_t, 256> kFormats = MakeFormats();

// One instruction at c.pc, dispatched by its format.
[[gnu::always_inline]] inline Step Execute(Registers& r, Context& c) {
  const std::uint8_t b0 = c.m[c.pc];
  const std::uint8_t b1 = c.m[c.pc + 1];
  switch (kFormats[b0]) {
    case 3: return Format34(r, c, b0, b1);
    case 2: return Format2(r, c, b0, b1);
    case 1: return Format1(r, c, b0);
    default: return Fail(c, Txt::InvalidOpcode, Hex(b0, 2));
  }
}

}  // namespace

// The registers live in a local struct while the loop runs, so that the compiler keeps them in
// processor registers: nothing outside the inlined steps sees its address. They are written back
// whenever the loop ends.
template <bool kBreakpoints>
StopReason Machine::RunLoop(std::uint64_t maxSteps) {
  Registers r = regs_;
  StopReason stop{StopKind::StepLimit, {}};
  Context c{memory_.data(), devices_, 0, stop};
  std::uint64_t done = 0;
  for (; done < maxSteps; ++done) {
    const std::uint32_t pc = r.PC;
    if (pc >= kMemorySize) {
      stop = pc == kReturnAddress ? StopReason{StopKind::Ended, std::string(Txt::ProgramEnded)}
                                  : Fault(pc, Txt::MemoryOutOfRange, Hex(pc, 6));
      break;
    }
    if constexpr (kBreakpoints) {
      if (done > 0 && breakpoints_[pc]) {
        stop = {StopKind::Breakpoint, std::string(Txt::BreakpointReached)};
        break;
      }
    }
    c.pc = pc;
    const Step step = Execute(r, c);
    if (step == Step::Next) continue;
    r.PC = pc;  // every failure leaves PC at the instruction and changes nothing else
    if (step == Step::Ended) {
      ++done;
      stop = {StopKind::Ended, std::string(Txt::ProgramEnded)};
    }
    break;
  }
  regs_ = r;
  executed_ += done;
  if (stop.kind == StopKind::StepLimit) stop.message = std::string(Txt::StepLimitReached) + std::to_string(maxSteps);
  return stop;
}
