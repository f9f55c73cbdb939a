#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "Platform.h"

/// Records every message box instead of showing it.
class RecordingPlatform : public Platform {
 public:
  struct Box {
    std::string text;
    std::string title;
  };
  void ShowMessage(std::string_view text, std::string_view title) override {
    boxes.push_back({std::string(text), std::string(title)});
  }
  std::vector<Box> boxes;
};
