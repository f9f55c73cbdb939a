#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

/// A text that cannot be read as a number. The one exception of the assembler: it ends the
/// running pass where it happened, and the top level shows its message.
class ConversionError : public std::runtime_error {
 public:
  explicit ConversionError(std::string_view text)
      : std::runtime_error("'" + std::string(text) + "' is not a valid integer value") {}
};
