#pragma once
#include <cstdint>

// The machine's 48-bit floating-point numbers: a sign bit, an 11-bit exponent in excess 1024 and a
// 36-bit fraction, value = 0.fraction x 2^(exponent - 1024); zero is all bits 0. The raw 48 bits
// are what memory and register F hold. A double holds every such value exactly, but not every
// sum, product or quotient of two: the arithmetic works on the fractions as integers and cuts the
// exact result, never a double's rounding of it.

/// Mask of the 48 bits of a raw value.
inline constexpr std::uint64_t kFloat48Mask = (std::uint64_t{1} << 48) - 1;

/// The value of raw (only its low 48 bits count); a zero fraction reads as 0 whatever the exponent.
double Float48ToDouble(std::uint64_t raw);

/// v as a normalized raw value, the fraction cut (not rounded) to 36 bits, as the machine's
/// arithmetic does. Values too small for the exponent give 0. False (raw untouched) when v is too
/// large for the exponent or is not a number.
bool DoubleToFloat48(double v, std::uint64_t& raw);

/// The four operations of ADDF, SUBF, MULF and DIVF.
enum class FloatOperation { Add, Subtract, Multiply, Divide };

/// a op b, exactly, cut (toward zero) to a normalized 36-bit fraction; results too small for the
/// exponent give 0. False (result untouched) when the result is too large for the exponent, or b
/// is zero in a division.
bool Float48Arithmetic(FloatOperation op, std::uint64_t a, std::uint64_t b, std::uint64_t& result);
