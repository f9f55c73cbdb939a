#pragma once
#include <string_view>

/// What the core needs of the platform it runs on: a message box. The window shows a real one,
/// the batch assembler prints to standard error, tests record what was shown.
/// Texts are code page 949 bytes.
class Platform {
 public:
  virtual ~Platform() = default;
  /// A modal box with one OK button.
  virtual void ShowMessage(std::string_view text, std::string_view title) = 0;
};
