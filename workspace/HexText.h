#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct Workspace;

// Hexadecimal text arithmetic and the text primitives the passes split statements with.
// Positions count bytes from 1; a Korean character counts as two.

/// a + b or a - b (op '+' or '-') on hexadecimal texts, 32-bit wrap-around. The result has the
/// width of the wider operand: a sum grows when it carries past it, a difference is cut to it.
/// An empty operand is reported as an error line and gives "0"; a text that is not hexadecimal
/// throws ConversionError naming "0x" + the operand (a is converted first).
std::string HexCalc(Workspace& ws, std::string_view a, std::string_view b, char op);

/// Position of the first space or tab in t; length of t + 1 when it has none.
int FieldEnd(std::string_view t);
/// The part of t from position start (0 or less counts as 1), at most count bytes.
std::string_view TextPart(std::string_view t, long long start, long long count);
/// Position of the first occurrence of part in t; 0 when absent or when either is empty.
int TextPos(std::string_view t, std::string_view part);
/// t without the bytes of value 32 or less at either end (bytes from 128 are kept).
std::string_view TrimText(std::string_view t);
/// Decimal (optionally signed) or hexadecimal ("$", "x", "X" or "0x" prefix) text to a 32-bit
/// integer; anything else throws ConversionError with the whole text.
std::int32_t TextToInt(std::string_view t);
/// v as unsigned 32-bit upper-case hex, zero-padded to width when width is 16 or less.
std::string ToHexText(std::int32_t v, int width);
std::string ToDecText(std::int32_t v);
std::string RepeatChar(char ch, long long n);

/// True when t is one or more hex digits whose value fits 32 bits; the value goes to out.
bool ParseHex32(std::string_view t, std::uint32_t& out);
/// True when t is one or more decimal digits (with an optional leading '-') within 32 bits.
bool ParseDec32(std::string_view t, std::int32_t& out);
/// True when t is a number with a C-style radix prefix, "0x" (hexadecimal), "0o" (octal) or "0b"
/// (binary), the letter in either case, followed by one or more digits of that radix within 32
/// bits; the value goes to out.
bool ParsePrefixed32(std::string_view t, std::uint32_t& out);
/// Whether t begins with one of the radix prefixes ParsePrefixed32 reads.
bool HasRadixPrefix(std::string_view t);
