#include "Machine.h"

#include <cmath>

#include "Float48.h"
#include "InstructionSet.h"
#include "Texts.h"

namespace {

constexpr std::uint32_t kWordMask = 0xFFFFFF;
// Bytes past the end of memory that an instruction fetch may read before its length is checked.
constexpr std::uint32_t kGuardBytes = 8;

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

// The registers live in locals while the loop runs, so that the compiler keeps them in processor
// registers: a store into memory (bytes, which may alias anything) would otherwise force every
// register back to memory and the next instruction's fetch to wait for it. They are written back
// whenever the loop ends.
template <bool kBreakpoints>
StopReason Machine::RunLoop(std::uint64_t maxSteps) {
  std::uint8_t* const m = memory_.data();
  std::uint32_t A = regs_.A, X = regs_.X, L = regs_.L, B = regs_.B, S = regs_.S, T = regs_.T, PC = regs_.PC,
                SW = regs_.SW;
  std::uint64_t F = regs_.F;
  std::uint64_t done = 0;
  StopReason stop{StopKind::StepLimit, {}};

  // 24-bit registers by number; false for F, 7 and numbers without a register.
  auto get = [&](int n, std::uint32_t& v) {
    switch (n) {
      case 0: v = A; return true;
      case 1: v = X; return true;
      case 2: v = L; return true;
      case 3: v = B; return true;
      case 4: v = S; return true;
      case 5: v = T; return true;
      case 8: v = PC; return true;
      case 9: v = SW; return true;
      default: return false;
    }
  };
  auto set = [&](int n, std::uint32_t v) {
    switch (n) {
      case 0: A = v; break;
      case 1: X = v; break;
      case 2: L = v; break;
      case 3: B = v; break;
      case 4: S = v; break;
      case 5: T = v; break;
      case 8: PC = v; break;
      case 9: SW = v; break;
    }
  };
  auto setCc = [&SW](auto a, auto b) {
    const std::uint32_t cc = a < b ? kLess : a > b ? kGreater : kEqual;
    SW = (SW & ~(3u << kConditionShift)) | (cc << kConditionShift);
  };
  auto cc = [&SW] { return (SW >> kConditionShift) & 3; };
  auto word = [m](std::uint32_t a) -> std::uint32_t { return (m[a] << 16) | (m[a + 1] << 8) | m[a + 2]; };
  auto putWord = [m](std::uint32_t a, std::uint32_t v) {
    m[a] = static_cast<std::uint8_t>(v >> 16);
    m[a + 1] = static_cast<std::uint8_t>(v >> 8);
    m[a + 2] = static_cast<std::uint8_t>(v);
  };
  auto fits = [](std::uint32_t a, std::uint32_t size) { return a <= kMemorySize - size; };

  for (; done < maxSteps; ++done) {
    const std::uint32_t pc = PC;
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
    const std::uint8_t b0 = m[pc];
    const std::uint8_t op = b0 & 0xFC;
    const std::uint8_t b1 = m[pc + 1];
    auto mnemonic = [b0] { return InstructionFor(b0).mnemonic; };
    // Every failure leaves PC at the instruction and changes nothing else.
#define SICXE_FAIL(what, detail)    \
  do {                              \
    stop = Fault(pc, what, detail); \
    PC = pc;                        \
    goto stopped;                   \
  } while (0)

    // Format 2: register numbers in b1.
    const int n1 = b1 >> 4, n2 = b1 & 15;
#define SICXE_FORMAT2()                                                        \
  if (pc + 2 > kMemorySize) SICXE_FAIL(Txt::MemoryOutOfRange, Hex(pc + 1, 6)); \
  PC = pc + 2;
#define SICXE_BAD_REGISTER() SICXE_FAIL(Txt::BadRegister, std::string(mnemonic()) + " " + Hex(b1, 2))

    // Formats 1 and 2 have no n and i bits: 91 or C5 is no instruction, not ADDR or FIX.
    if ((b0 & 3) != 0 && ((op >= 0x90 && op <= 0xCC) || op >= 0xF0)) SICXE_FAIL(Txt::InvalidOpcode, Hex(b0, 2));

    switch (op) {
      case 0xB8: {  // TIXR: r1 is read after X went up, so TIXR X compares X with itself
        SICXE_FORMAT2()
        std::uint32_t v;
        if (!get(n1, v)) SICXE_BAD_REGISTER();
        X = (X + 1) & kWordMask;
        get(n1, v);
        setCc(Signed24(X), Signed24(v));
        continue;
      }
      case 0xB4:  // CLEAR
        SICXE_FORMAT2()
        if (n1 == 6) {
          F = 0;
        } else {
          std::uint32_t v;
          if (!get(n1, v)) SICXE_BAD_REGISTER();
          set(n1, 0);
        }
        continue;
      case 0xA4:    // SHIFTL r1,n: circular
      case 0xA8: {  // SHIFTR r1,n: the sign bit fills from the left
        SICXE_FORMAT2()
        std::uint32_t v;
        if (!get(n1, v)) SICXE_BAD_REGISTER();
        const int count = n2 + 1;
        set(n1, op == 0xA4 ? ((v << count) | (v >> (24 - count))) & kWordMask
                           : static_cast<std::uint32_t>(Signed24(v) >> count) & kWordMask);
        continue;
      }
      case 0x90:    // ADDR r1,r2: r2 <- r2 + r1
      case 0x94:    // SUBR
      case 0x98:    // MULR
      case 0x9C:    // DIVR
      case 0xA0:    // COMPR r1,r2: r1 : r2
      case 0xAC: {  // RMO r1,r2: r2 <- r1
        SICXE_FORMAT2()
        std::uint32_t v1, v2;
        if (!get(n1, v1) || !get(n2, v2)) SICXE_BAD_REGISTER();
        const std::int32_t a = Signed24(v1), b = Signed24(v2);
        switch (op) {
          case 0x90: set(n2, static_cast<std::uint32_t>(b + a) & kWordMask); break;
          case 0x94: set(n2, static_cast<std::uint32_t>(b - a) & kWordMask); break;
          case 0x98: set(n2, static_cast<std::uint32_t>(static_cast<std::int64_t>(b) * a) & kWordMask); break;
          case 0x9C:
            if (a == 0) SICXE_FAIL(Txt::DivideByZero, mnemonic());
            set(n2, static_cast<std::uint32_t>(b / a) & kWordMask);
            break;
          case 0xA0: setCc(a, b); break;
          default: set(n2, v1); break;
        }
        continue;
      }
      case 0xB0:  // SVC
        SICXE_FORMAT2()
        SICXE_FAIL(Txt::NotExecutable, mnemonic());
      case 0xC4: {  // FIX
        const double v = std::trunc(Float48ToDouble(F));
        if (v < -8388608.0 || v > 8388607.0) SICXE_FAIL(Txt::FloatOutOfRange, mnemonic());
        A = static_cast<std::uint32_t>(static_cast<std::int32_t>(v)) & kWordMask;
        PC = pc + 1;
        continue;
      }
      case 0xC0:  // FLOAT
        DoubleToFloat48(Signed24(A), F);
        PC = pc + 1;
        continue;
      case 0xC8:  // NORM
        DoubleToFloat48(Float48ToDouble(F), F);
        PC = pc + 1;
        continue;
      case 0xF0:  // SIO
      case 0xF4:  // HIO
      case 0xF8:  // TIO
        SICXE_FAIL(Txt::NotExecutable, mnemonic());
      case 0x8C:
      case 0xBC:
      case 0xCC:
      case 0xE4:
      case 0xFC:  // no instruction has these
        SICXE_FAIL(Txt::InvalidOpcode, Hex(b0, 2));
      default: break;
    }

    // Formats 3 and 4: the target address.
    const std::uint32_t ni = b0 & 3;
    std::uint32_t ta, next;
    if (ni == 0) {  // SIC form: a 15-bit address
      ta = ((b1 & 0x7Fu) << 8) | m[pc + 2];
      next = pc + 3;
    } else if (b1 & 0x10) {  // format 4: a 20-bit address
      if (b1 & 0x60) SICXE_FAIL(Txt::BadAddressing, mnemonic());
      ta = ((b1 & 0xFu) << 16) | (m[pc + 2] << 8) | m[pc + 3];
      next = pc + 4;
    } else {
      const std::uint32_t disp = ((b1 & 0xFu) << 8) | m[pc + 2];
      next = pc + 3;
      switch (b1 & 0x60) {
        case 0x20: ta = next + static_cast<std::uint32_t>(static_cast<std::int32_t>(disp << 20) >> 20); break;
        case 0x40: ta = B + disp; break;
        case 0x00: ta = disp; break;
        default: SICXE_FAIL(Txt::BadAddressing, mnemonic());
      }
    }
    if (next > kMemorySize) SICXE_FAIL(Txt::MemoryOutOfRange, Hex(next - 1, 6));
    if (b1 & 0x80) ta += X;
    if (ni == 2) {  // indirect: the word at the target is the address
      if (!fits(ta, 3)) SICXE_FAIL(Txt::MemoryOutOfRange, Hex(ta, 6));
      ta = word(ta);
    }
    const bool immediate = ni == 1;

    // Operands: a value (immediate: the address itself), or memory that must lie inside.
#define SICXE_INSIDE(size) \
  if (!fits(ta, size)) SICXE_FAIL(Txt::MemoryOutOfRange, Hex(ta, 6));
#define SICXE_LOAD_WORD(var) \
  std::uint32_t var;         \
  if (immediate) {           \
    var = ta & kWordMask;    \
  } else {                   \
    SICXE_INSIDE(3)          \
    var = word(ta);          \
  }
#define SICXE_STORE_WORD(value) \
  SICXE_INSIDE(3)               \
  putWord(ta, value);
#define SICXE_LOAD_FLOAT(var)                                          \
  std::uint64_t var;                                                   \
  if (immediate) {                                                     \
    var = ta;                                                          \
  } else {                                                             \
    SICXE_INSIDE(6)                                                    \
    var = (static_cast<std::uint64_t>(word(ta)) << 24) | word(ta + 3); \
  }
#define SICXE_FLOAT_OP(operation, operand) \
  if (!Float48Arithmetic(operation, F, operand, F)) SICXE_FAIL(Txt::FloatOutOfRange, mnemonic());

    switch (op) {
      case 0x38:  // JLT
        if (cc() != kLess) break;
        goto jump;
      case 0x30:  // JEQ
        if (cc() != kEqual) break;
        goto jump;
      case 0x34:  // JGT
        if (cc() != kGreater) break;
        goto jump;
      case 0x3C:  // J
      jump:
        if (ta == pc) {  // a jump to itself ends the program
          ++done;
          stop = {StopKind::Ended, std::string(Txt::ProgramEnded)};
          goto stopped;
        }
        PC = ta;
        continue;
      case 0x48:  // JSUB
        L = next;
        PC = ta;
        continue;
      case 0x4C:  // RSUB
        PC = L;
        continue;
      case 0x00: {
        SICXE_LOAD_WORD(v) A = v;
        break;
      }  // LDA
      case 0x04: {
        SICXE_LOAD_WORD(v) X = v;
        break;
      }  // LDX
      case 0x08: {
        SICXE_LOAD_WORD(v) L = v;
        break;
      }  // LDL
      case 0x68: {
        SICXE_LOAD_WORD(v) B = v;
        break;
      }  // LDB
      case 0x6C: {
        SICXE_LOAD_WORD(v) S = v;
        break;
      }  // LDS
      case 0x74: {
        SICXE_LOAD_WORD(v) T = v;
        break;
      }  // LDT
      case 0x0C: {
        SICXE_STORE_WORD(A) break;
      }  // STA
      case 0x10: {
        SICXE_STORE_WORD(X) break;
      }  // STX
      case 0x14: {
        SICXE_STORE_WORD(L) break;
      }  // STL
      case 0x78: {
        SICXE_STORE_WORD(B) break;
      }  // STB
      case 0x7C: {
        SICXE_STORE_WORD(S) break;
      }  // STS
      case 0x84: {
        SICXE_STORE_WORD(T) break;
      }  // STT
      case 0xE8: {
        SICXE_STORE_WORD(SW) break;
      }  // STSW
      case 0x18: {
        SICXE_LOAD_WORD(v) A = (A + v) & kWordMask;
        break;
      }  // ADD
      case 0x1C: {
        SICXE_LOAD_WORD(v) A = (A - v) & kWordMask;
        break;
      }             // SUB
      case 0x20: {  // MUL
        SICXE_LOAD_WORD(v)
        A = static_cast<std::uint32_t>(static_cast<std::int64_t>(Signed24(A)) * Signed24(v)) & kWordMask;
        break;
      }
      case 0x24: {  // DIV
        SICXE_LOAD_WORD(v)
        if (v == 0) SICXE_FAIL(Txt::DivideByZero, mnemonic());
        A = static_cast<std::uint32_t>(Signed24(A) / Signed24(v)) & kWordMask;
        break;
      }
      case 0x40: {
        SICXE_LOAD_WORD(v) A &= v;
        break;
      }  // AND
      case 0x44: {
        SICXE_LOAD_WORD(v) A |= v;
        break;
      }  // OR
      case 0x28: {
        SICXE_LOAD_WORD(v) setCc(Signed24(A), Signed24(v));
        break;
      }             // COMP
      case 0x2C: {  // TIX
        SICXE_LOAD_WORD(v)
        X = (X + 1) & kWordMask;
        setCc(Signed24(X), Signed24(v));
        break;
      }
      case 0x50: {  // LDCH
        std::uint32_t v;
        if (immediate) {
          v = ta & 0xFF;
        } else {
          SICXE_INSIDE(1)
          v = m[ta];
        }
        A = (A & 0xFFFF00) | v;
        break;
      }
      case 0x54:  // STCH
        SICXE_INSIDE(1)
        m[ta] = static_cast<std::uint8_t>(A);
        break;
      case 0x70:  // LDF
        if (immediate) {
          F = ta;
        } else {
          SICXE_INSIDE(6)
          F = (static_cast<std::uint64_t>(word(ta)) << 24) | word(ta + 3);
        }
        break;
      case 0x80:  // STF
        SICXE_INSIDE(6)
        putWord(ta, static_cast<std::uint32_t>(F >> 24) & kWordMask);
        putWord(ta + 3, static_cast<std::uint32_t>(F) & kWordMask);
        break;
      case 0x58: {
        SICXE_LOAD_FLOAT(v) SICXE_FLOAT_OP(FloatOperation::Add, v) break;
      }  // ADDF
      case 0x5C: {
        SICXE_LOAD_FLOAT(v) SICXE_FLOAT_OP(FloatOperation::Subtract, v) break;
      }  // SUBF
      case 0x60: {
        SICXE_LOAD_FLOAT(v) SICXE_FLOAT_OP(FloatOperation::Multiply, v) break;
      }             // MULF
      case 0x64: {  // DIVF
        SICXE_LOAD_FLOAT(v)
        if (Float48ToDouble(v) == 0.0) SICXE_FAIL(Txt::DivideByZero, mnemonic());
        SICXE_FLOAT_OP(FloatOperation::Divide, v)
        break;
      }
      case 0x88: {  // COMPF: a double holds both values exactly
        SICXE_LOAD_FLOAT(v) setCc(Float48ToDouble(F), Float48ToDouble(v));
        break;
      }
      case 0xE0:    // TD
      case 0xD8:    // RD
      case 0xDC: {  // WD
        std::uint8_t device;
        if (immediate) {
          device = static_cast<std::uint8_t>(ta);
        } else {
          SICXE_INSIDE(1)
          device = m[ta];
        }
        if (op == 0xE0) {  // ready: "<"
          setCc(devices_.Test(device) ? -1 : 0, 0);
          break;
        }
        std::string error;
        std::uint8_t byte = static_cast<std::uint8_t>(A);
        const bool ok = op == 0xD8 ? devices_.Read(device, byte, error) : devices_.Write(device, byte, error);
        if (!ok) SICXE_FAIL(error, "");
        if (op == 0xD8) A = (A & 0xFFFF00) | byte;
        break;
      }
      default:  // LPS, STI, SSK
        SICXE_FAIL(Txt::NotExecutable, mnemonic());
    }
    PC = next;
#undef SICXE_FAIL
#undef SICXE_FORMAT2
#undef SICXE_BAD_REGISTER
#undef SICXE_INSIDE
#undef SICXE_LOAD_WORD
#undef SICXE_STORE_WORD
#undef SICXE_LOAD_FLOAT
#undef SICXE_FLOAT_OP
  }
stopped:
  regs_ = {A, X, L, B, S, T, PC, SW, F};
  executed_ += done;
  if (stop.kind == StopKind::StepLimit) stop.message = std::string(Txt::StepLimitReached) + std::to_string(maxSteps);
  return stop;
}
