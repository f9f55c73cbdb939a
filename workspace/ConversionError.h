#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

#include "Texts.h"

/// A text that cannot be read as a number. The one exception of the assembler: it ends the
/// running pass where it happened, and the top level shows its message. The pass that meets it
/// names the source line before passing it on.
class ConversionError : public std::runtime_error {
 public:
  explicit ConversionError(std::string_view text)
      : std::runtime_error(""),
        reason_("'" + std::string(text) + "' is not a valid integer value"),
        message_(reason_) {}

  const char* what() const noexcept override { return message_.c_str(); }
  /// The message without a line number.
  const std::string& Reason() const { return reason_; }
  /// The 1-based source line, 0 while no pass has named it.
  int Line() const { return line_; }
  /// Names the source line: the message becomes "Error " + line + "번 라인 " + the reason.
  void SetLine(int line) {
    line_ = line;
    message_ = std::string(Txt::ErrorPrefix) + std::to_string(line) + std::string(Txt::LineSuffix) + reason_;
  }

 private:
  std::string reason_;
  std::string message_;
  int line_ = 0;
};
