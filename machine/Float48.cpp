#include "Float48.h"

#include <cmath>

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
