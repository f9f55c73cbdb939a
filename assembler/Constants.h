#pragma once
#include <cstdint>
#include <string>
#include <string_view>

/// A character or hexadecimal constant, C'EOF' or X'F1' (the letter in either case), as the BYTE
/// directive and a literal after its "=" write it. The constant must end at its closing quote; an
/// X constant needs an even number of hexadecimal digits. Gives its bytes as upper-case hex
/// digits (C'EOF' gives 454F46, x'f1' gives F1); false when the text is no such constant.
bool ReadConstant(std::string_view text, std::string& hex);

/// Why a quoted constant cannot be read, as the text that follows the BYTE error: a letter other
/// than C or X in front, no closing quote, something behind it, a character that is no hex digit,
/// an odd number of hex digits. Empty for a text without a quote and for a constant that reads.
std::string_view ConstantProblem(std::string_view text);

/// A number where the source may write one: decimal with an optional sign, or with a C-style
/// radix prefix ("0x1F", "0o17", "0b101"). False for anything else and for values beyond 32 bits.
bool ReadNumber(std::string_view text, std::int64_t& value);

/// WORD's hexadecimal constant, X'00002B': hexadecimal digits (the letter in either case) read as
/// the number they write, which the word's range check then takes (six digits fill the word).
/// False for anything else, and for more than 32 bits.
bool ReadWordConstant(std::string_view text, std::int32_t& value);
