#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Macro-time expressions: the values of SET and the conditions of IF and WHILE. They are worked
// out while a macro expands, on the arguments and SET symbols of that expansion, and never reach
// the assembler.

/// The value of an integer expression of decimal numbers, + - * / and parentheses; nothing when
/// the text is not one (a name, a list, a quoted text) or divides by zero.
std::optional<std::int64_t> ArithmeticValue(std::string_view text);

/// The value SET gives: an integer expression as its decimal number, 'text' as text, anything
/// else as written.
std::string SetValue(std::string_view substituted);

/// Turns one operand of a condition, as written in the body, into its value.
using MacroOperandValue = std::function<std::string(std::string_view written)>;

/// The truth of a condition "(A EQ B)" with EQ NE LT LE GT GE, AND, OR, NOT and parentheses. Two
/// integer operands compare as numbers, others as texts ('' is the empty text). Nothing when the
/// condition cannot be read.
std::optional<bool> ConditionHolds(std::string_view written, const MacroOperandValue& value);
