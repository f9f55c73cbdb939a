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

Machine::Machine(Devices& devices) : devices_(devices), memory_(kMemorySize + kGuardBytes, 0) {
  std::uint32_t* const regs[] = {&regs_.A, &regs_.X, &regs_.L, &regs_.B, &regs_.S, &regs_.T};
  for (int i = 0; i < 6; ++i) byNumber_[i] = regs[i];
  byNumber_[8] = &regs_.PC;
  byNumber_[9] = &regs_.SW;
}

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

template <bool kBreakpoints>
StopReason Machine::RunLoop(std::uint64_t maxSteps) {
  std::uint8_t* const m = memory_.data();
  Registers& r = regs_;
  std::uint64_t done = 0;
  StopReason stop{StopKind::StepLimit, {}};

  auto setCc = [&r](std::int32_t a, std::int32_t b) {
    const std::uint32_t cc = a < b ? kLess : a > b ? kGreater : kEqual;
    r.SW = (r.SW & ~(3u << kConditionShift)) | (cc << kConditionShift);
  };
  auto setCcFloat = [&r](double a, double b) {
    const std::uint32_t cc = a < b ? kLess : a > b ? kGreater : kEqual;
    r.SW = (r.SW & ~(3u << kConditionShift)) | (cc << kConditionShift);
  };
  auto cc = [&r] { return (r.SW >> kConditionShift) & 3; };
  auto word = [m](std::uint32_t a) -> std::uint32_t { return (m[a] << 16) | (m[a + 1] << 8) | m[a + 2]; };
  auto putWord = [m](std::uint32_t a, std::uint32_t v) {
    m[a] = static_cast<std::uint8_t>(v >> 16);
    m[a + 1] = static_cast<std::uint8_t>(v >> 8);
    m[a + 2] = static_cast<std::uint8_t>(v);
  };
  auto fits = [](std::uint32_t a, std::uint32_t size) { return a <= kMemorySize - size; };

  for (; done < maxSteps; ++done) {
    const std::uint32_t pc = r.PC;
    if (pc >= kMemorySize) {
      if (pc == kReturnAddress) {
        stop = {StopKind::Ended, std::string(Txt::ProgramEnded)};
      } else {
        stop = Fault(pc, Txt::MemoryOutOfRange, Hex(pc, 6));
      }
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
    const InstructionInfo& info = InstructionFor(b0);
    auto badInstruction = [&] { return Fault(pc, Txt::NotExecutable, info.mnemonic); };

    // Formats 1 and 2.
    if (info.format == 1) {
      r.PC = pc + 1;
      switch (op) {
        case 0xC4: {  // FIX
          const double v = std::trunc(Float48ToDouble(r.F));
          if (v < -8388608.0 || v > 8388607.0) {
            stop = Fault(pc, Txt::FloatOutOfRange, info.mnemonic);
            break;
          }
          r.A = static_cast<std::uint32_t>(static_cast<std::int32_t>(v)) & kWordMask;
          continue;
        }
        case 0xC0:  // FLOAT
          DoubleToFloat48(Signed24(r.A), r.F);
          continue;
        case 0xC8:  // NORM
          DoubleToFloat48(Float48ToDouble(r.F), r.F);
          continue;
        default:  // SIO, HIO, TIO
          stop = badInstruction();
          break;
      }
      r.PC = pc;
      break;
    }
    if (info.format == 2) {
      if (pc + 2 > kMemorySize) {
        stop = Fault(pc, Txt::MemoryOutOfRange, Hex(pc + 1, 6));
        break;
      }
      const int n1 = m[pc + 1] >> 4, n2 = m[pc + 1] & 15;
      std::uint32_t* const r1 = byNumber_[n1];
      std::uint32_t* const r2 = byNumber_[n2];
      r.PC = pc + 2;
      bool ok = true;
      switch (op) {
        case 0xB8:  // TIXR
          if (!r1) { ok = false; break; }
          r.X = (r.X + 1) & kWordMask;
          setCc(Signed24(r.X), Signed24(*r1));
          break;
        case 0xB4:  // CLEAR
          if (n1 == 6) r.F = 0;
          else if (r1) *r1 = 0;
          else ok = false;
          break;
        case 0xB0:  // SVC
          stop = badInstruction();
          r.PC = pc;
          goto stopped;
        case 0xA4:  // SHIFTL r1,n: circular
        case 0xA8: {  // SHIFTR r1,n: the sign bit fills from the left
          if (!r1) { ok = false; break; }
          const int count = n2 + 1;
          const std::uint32_t v = *r1;
          *r1 = op == 0xA4 ? ((v << count) | (v >> (24 - count))) & kWordMask
                           : static_cast<std::uint32_t>(Signed24(v) >> count) & kWordMask;
          break;
        }
        default: {
          if (!r1 || !r2) { ok = false; break; }
          const std::int32_t a = Signed24(*r1), b = Signed24(*r2);
          switch (op) {
            case 0x90: *r2 = static_cast<std::uint32_t>(b + a) & kWordMask; break;  // ADDR
            case 0x94: *r2 = static_cast<std::uint32_t>(b - a) & kWordMask; break;  // SUBR
            case 0x98:  // MULR
              *r2 = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) * a) & kWordMask;
              break;
            case 0x9C:  // DIVR
              if (a == 0) {
                stop = Fault(pc, Txt::DivideByZero, info.mnemonic);
                r.PC = pc;
                goto stopped;
              }
              *r2 = static_cast<std::uint32_t>(b / a) & kWordMask;
              break;
            case 0xA0: setCc(a, b); break;  // COMPR
            case 0xAC: *r2 = *r1; break;    // RMO
          }
        }
      }
      if (!ok) {
        r.PC = pc;
        stop = Fault(pc, Txt::BadRegister, std::string(info.mnemonic) + " " + Hex(m[pc + 1], 2));
        break;
      }
      continue;
    }
    if (info.mnemonic.empty()) {
      stop = Fault(pc, Txt::InvalidOpcode, Hex(b0, 2));
      break;
    }

    // Formats 3 and 4: the target address.
    const std::uint32_t ni = b0 & 3;
    const std::uint8_t b1 = m[pc + 1];
    std::uint32_t ta, next;
    if (ni == 0) {  // SIC form: a 15-bit address
      ta = ((b1 & 0x7Fu) << 8) | m[pc + 2];
      next = pc + 3;
    } else if (b1 & 0x10) {  // format 4: a 20-bit address
      if (b1 & 0x60) {
        stop = Fault(pc, Txt::BadAddressing, info.mnemonic);
        break;
      }
      ta = ((b1 & 0xFu) << 16) | (m[pc + 2] << 8) | m[pc + 3];
      next = pc + 4;
    } else {
      const std::uint32_t disp = ((b1 & 0xFu) << 8) | m[pc + 2];
      next = pc + 3;
      switch (b1 & 0x60) {
        case 0x20: ta = next + static_cast<std::uint32_t>(static_cast<std::int32_t>(disp << 20) >> 20); break;
        case 0x40: ta = r.B + disp; break;
        case 0x00: ta = disp; break;
        default:
          stop = Fault(pc, Txt::BadAddressing, info.mnemonic);
          goto stopped;
      }
    }
    if (next > kMemorySize) {
      stop = Fault(pc, Txt::MemoryOutOfRange, Hex(next - 1, 6));
      break;
    }
    if (b1 & 0x80) ta += r.X;
    if (ni == 2) {  // indirect: the word at the target is the address
      if (!fits(ta, 3)) {
        stop = Fault(pc, Txt::MemoryOutOfRange, Hex(ta, 6));
        break;
      }
      ta = word(ta);
    }
    const bool immediate = ni == 1;
    r.PC = next;

    // Operands: a value (immediate: the address itself), or memory that must lie inside.
    auto outside = [&](std::uint32_t size) {
      if (fits(ta, size)) return false;
      stop = Fault(pc, Txt::MemoryOutOfRange, Hex(ta, 6));
      r.PC = pc;
      return true;
    };
#define SICXE_LOAD_WORD(var)                  \
  std::uint32_t var;                          \
  if (immediate) {                            \
    var = ta & kWordMask;                     \
  } else {                                    \
    if (outside(3)) goto stopped;             \
    var = word(ta);                           \
  }
#define SICXE_STORE_WORD(value)   \
  if (outside(3)) goto stopped;   \
  putWord(ta, value);
#define SICXE_LOAD_FLOAT(var)                                                                              \
  double var;                                                                                              \
  if (immediate) {                                                                                         \
    var = Float48ToDouble(ta);                                                                             \
  } else {                                                                                                 \
    if (outside(6)) goto stopped;                                                                          \
    var = Float48ToDouble((static_cast<std::uint64_t>(word(ta)) << 24) | word(ta + 3));                    \
  }
#define SICXE_SET_F(value)                                  \
  if (!DoubleToFloat48(value, r.F)) {                       \
    stop = Fault(pc, Txt::FloatOutOfRange, info.mnemonic);  \
    r.PC = pc;                                              \
    goto stopped;                                           \
  }

    switch (op) {
      case 0x38:  // JLT
        if (cc() != kLess) continue;
        [[fallthrough]];
      case 0x3C:  // J
      jump:
        r.PC = ta;
        if (ta == pc) {
          ++done;
          stop = {StopKind::Ended, std::string(Txt::ProgramEnded)};
          goto stopped;
        }
        continue;
      case 0x30:  // JEQ
        if (cc() == kEqual) goto jump;
        continue;
      case 0x34:  // JGT
        if (cc() == kGreater) goto jump;
        continue;
      case 0x48:  // JSUB
        r.L = next;
        r.PC = ta;
        continue;
      case 0x4C:  // RSUB
        r.PC = r.L;
        continue;
      case 0x00: { SICXE_LOAD_WORD(v) r.A = v; continue; }   // LDA
      case 0x04: { SICXE_LOAD_WORD(v) r.X = v; continue; }   // LDX
      case 0x08: { SICXE_LOAD_WORD(v) r.L = v; continue; }   // LDL
      case 0x68: { SICXE_LOAD_WORD(v) r.B = v; continue; }   // LDB
      case 0x6C: { SICXE_LOAD_WORD(v) r.S = v; continue; }   // LDS
      case 0x74: { SICXE_LOAD_WORD(v) r.T = v; continue; }   // LDT
      case 0x0C: { SICXE_STORE_WORD(r.A) continue; }         // STA
      case 0x10: { SICXE_STORE_WORD(r.X) continue; }         // STX
      case 0x14: { SICXE_STORE_WORD(r.L) continue; }         // STL
      case 0x78: { SICXE_STORE_WORD(r.B) continue; }         // STB
      case 0x7C: { SICXE_STORE_WORD(r.S) continue; }         // STS
      case 0x84: { SICXE_STORE_WORD(r.T) continue; }         // STT
      case 0xE8: { SICXE_STORE_WORD(r.SW) continue; }        // STSW
      case 0x18: { SICXE_LOAD_WORD(v) r.A = (r.A + v) & kWordMask; continue; }  // ADD
      case 0x1C: { SICXE_LOAD_WORD(v) r.A = (r.A - v) & kWordMask; continue; }  // SUB
      case 0x20: {  // MUL
        SICXE_LOAD_WORD(v)
        r.A = static_cast<std::uint32_t>(static_cast<std::int64_t>(Signed24(r.A)) * Signed24(v)) & kWordMask;
        continue;
      }
      case 0x24: {  // DIV
        SICXE_LOAD_WORD(v)
        if (v == 0) {
          stop = Fault(pc, Txt::DivideByZero, info.mnemonic);
          r.PC = pc;
          goto stopped;
        }
        r.A = static_cast<std::uint32_t>(Signed24(r.A) / Signed24(v)) & kWordMask;
        continue;
      }
      case 0x40: { SICXE_LOAD_WORD(v) r.A &= v; continue; }  // AND
      case 0x44: { SICXE_LOAD_WORD(v) r.A |= v; continue; }  // OR
      case 0x28: { SICXE_LOAD_WORD(v) setCc(Signed24(r.A), Signed24(v)); continue; }  // COMP
      case 0x2C: {  // TIX
        SICXE_LOAD_WORD(v)
        r.X = (r.X + 1) & kWordMask;
        setCc(Signed24(r.X), Signed24(v));
        continue;
      }
      case 0x50: {  // LDCH
        std::uint32_t v;
        if (immediate) {
          v = ta & 0xFF;
        } else {
          if (outside(1)) goto stopped;
          v = m[ta];
        }
        r.A = (r.A & 0xFFFF00) | v;
        continue;
      }
      case 0x54:  // STCH
        if (outside(1)) goto stopped;
        m[ta] = static_cast<std::uint8_t>(r.A);
        continue;
      case 0x70: {  // LDF
        if (immediate) {
          r.F = ta;
        } else {
          if (outside(6)) goto stopped;
          r.F = (static_cast<std::uint64_t>(word(ta)) << 24) | word(ta + 3);
        }
        continue;
      }
      case 0x80:  // STF
        if (outside(6)) goto stopped;
        putWord(ta, static_cast<std::uint32_t>(r.F >> 24) & kWordMask);
        putWord(ta + 3, static_cast<std::uint32_t>(r.F) & kWordMask);
        continue;
      case 0x58: { SICXE_LOAD_FLOAT(v) SICXE_SET_F(Float48ToDouble(r.F) + v) continue; }  // ADDF
      case 0x5C: { SICXE_LOAD_FLOAT(v) SICXE_SET_F(Float48ToDouble(r.F) - v) continue; }  // SUBF
      case 0x60: { SICXE_LOAD_FLOAT(v) SICXE_SET_F(Float48ToDouble(r.F) * v) continue; }  // MULF
      case 0x64: {  // DIVF
        SICXE_LOAD_FLOAT(v)
        if (v == 0.0) {
          stop = Fault(pc, Txt::DivideByZero, info.mnemonic);
          r.PC = pc;
          goto stopped;
        }
        SICXE_SET_F(Float48ToDouble(r.F) / v)
        continue;
      }
      case 0x88: { SICXE_LOAD_FLOAT(v) setCcFloat(Float48ToDouble(r.F), v); continue; }  // COMPF
      case 0xE0:    // TD
      case 0xD8:    // RD
      case 0xDC: {  // WD
        std::uint8_t device;
        if (immediate) {
          device = static_cast<std::uint8_t>(ta);
        } else {
          if (outside(1)) goto stopped;
          device = m[ta];
        }
        std::string error;
        if (op == 0xE0) {
          setCc(devices_.Test(device) ? -1 : 0, 0);
          continue;
        }
        std::uint8_t byte = static_cast<std::uint8_t>(r.A);
        const bool ok = op == 0xD8 ? devices_.Read(device, byte, error) : devices_.Write(device, byte, error);
        if (!ok) {
          stop = Fault(pc, error, "");
          r.PC = pc;
          goto stopped;
        }
        if (op == 0xD8) r.A = (r.A & 0xFFFF00) | byte;
        continue;
      }
      default:  // LPS, STI, SSK
        stop = badInstruction();
        r.PC = pc;
        goto stopped;
    }
#undef SICXE_LOAD_WORD
#undef SICXE_STORE_WORD
#undef SICXE_LOAD_FLOAT
#undef SICXE_SET_F
  }
stopped:
  executed_ += done;
  if (stop.kind == StopKind::StepLimit) stop.message = std::string(Txt::StepLimitReached) + std::to_string(maxSteps);
  return stop;
}
