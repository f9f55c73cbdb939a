#include "Float48.h"

#include <cmath>
#include <utility>

namespace {
constexpr int kFractionBits = 36;
constexpr int kBias = 1024;
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;
}  // namespace

double Float48ToDouble(std::uint64_t raw) {
  const std::uint64_t fraction = raw & kFractionMask;
  if (fraction == 0) return 0.0;
  const int exponent = static_cast<int>((raw >> kFractionBits) & 0x7FF);
  const double magnitude = std::ldexp(static_cast<double>(fraction), exponent - kBias - kFractionBits);
  return (raw >> 47) & 1 ? -magnitude : magnitude;
}

bool DoubleToFloat48(double v, std::uint64_t& raw) {
  if (std::isnan(v) || std::isinf(v)) return false;
  if (v == 0.0) {
    raw = 0;
    return true;
  }
  int exp2 = 0;
  const double m = std::frexp(std::fabs(v), &exp2);  // m in [0.5, 1)
  const int exponent = exp2 + kBias;
  if (exponent > 0x7FF) return false;
  if (exponent < 0) {
    raw = 0;
    return true;
  }
  // m * 2^36 < 2^36 and >= 2^35: the cut keeps the fraction normalized.
  const auto fraction = static_cast<std::uint64_t>(std::ldexp(m, kFractionBits));
  raw = (v < 0 ? std::uint64_t{1} << 47 : 0) | (static_cast<std::uint64_t>(exponent) << kFractionBits) | fraction;
  return true;
}

namespace {

// A value as sign, integer magnitude and the power of two of its lowest bit.
struct Exact {
  bool negative = false;
  unsigned __int128 magnitude = 0;
  int exponent = 0;  // value = magnitude x 2^exponent
};

Exact Unpack(std::uint64_t raw) {
  Exact e;
  e.negative = (raw >> 47) & 1;
  e.magnitude = raw & kFractionMask;
  e.exponent = static_cast<int>((raw >> kFractionBits) & 0x7FF) - kBias - kFractionBits;
  return e;
}

int TopBit(unsigned __int128 v) {
  int bit = -1;
  while (v != 0) {
    v >>= 1;
    ++bit;
  }
  return bit;
}

// The exact value cut to 36 bits and packed; false when the exponent overflows.
bool Pack(const Exact& e, std::uint64_t& raw) {
  if (e.magnitude == 0) {
    raw = 0;
    return true;
  }
  const int top = TopBit(e.magnitude);
  const std::uint64_t fraction =
      static_cast<std::uint64_t>(top >= kFractionBits - 1 ? e.magnitude >> (top - (kFractionBits - 1))
                                                          : e.magnitude << ((kFractionBits - 1) - top));
  // value = 0.fraction x 2^(top + 1 + exponent)
  const long exponent = static_cast<long>(top) + 1 + e.exponent + kBias;
  if (exponent > 0x7FF) return false;
  if (exponent < 0) {
    raw = 0;
    return true;
  }
  raw = (e.negative ? std::uint64_t{1} << 47 : 0) | (static_cast<std::uint64_t>(exponent) << kFractionBits) | fraction;
  return true;
}

// Places for the lower operand's bits below the higher one's: 36-bit fractions shifted by this
// stay below 2^127. Farther apart, the lower operand only decides the cut's last step (a sticky 1).
constexpr int kAlign = 90;

}  // namespace

bool Float48Arithmetic(FloatOperation op, std::uint64_t a, std::uint64_t b, std::uint64_t& result) {
  Exact x = Unpack(a), y = Unpack(b);
  Exact r;
  switch (op) {
    case FloatOperation::Subtract:
    case FloatOperation::Add: {
      if (op == FloatOperation::Subtract) y.negative = !y.negative;
      if (x.magnitude == 0) x.exponent = y.exponent;
      if (y.magnitude == 0) y.exponent = x.exponent;
      if (x.exponent < y.exponent) std::swap(x, y);
      const int distance = x.exponent - y.exponent;
      const __int128 high = static_cast<__int128>(x.magnitude << kAlign);
      const __int128 low =
          distance <= kAlign ? static_cast<__int128>(y.magnitude << (kAlign - distance)) : (y.magnitude != 0 ? 1 : 0);
      const __int128 sum = (x.negative ? -high : high) + (y.negative ? -low : low);
      r.negative = sum < 0;
      r.magnitude = static_cast<unsigned __int128>(sum < 0 ? -sum : sum);
      r.exponent = x.exponent - kAlign;
      break;
    }
    case FloatOperation::Multiply:
      r.negative = x.negative != y.negative;
      r.magnitude = x.magnitude * y.magnitude;
      r.exponent = x.exponent + y.exponent;
      break;
    case FloatOperation::Divide:
      if (y.magnitude == 0) return false;
      // The quotient keeps at least kAlign - 36 bits: the integer division's own cut lies below
      // the 36 bits that are kept, so cutting again gives the exact quotient's cut.
      r.negative = x.negative != y.negative;
      r.magnitude = (x.magnitude << kAlign) / y.magnitude;
      r.exponent = x.exponent - y.exponent - kAlign;
      break;
  }
  if (r.magnitude == 0) r.negative = false;
  return Pack(r, result);
}
