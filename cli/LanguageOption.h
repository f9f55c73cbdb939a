// The language of a command's messages: SICXE_LANG in the environment, then --lang on the command
// line (which wins). Korean unless either says otherwise.
#pragma once

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "Language.h"

/// Sets the language from SICXE_LANG and takes "--lang ko|en" (or "--lang=en") out of argv, so
/// that the command's own options are read as before. False, after a message naming `tool`, when
/// the language is not one the program speaks.
inline bool TakeLanguageOption(int& argc, char** argv, const char* tool) {
  if (const char* env = std::getenv("SICXE_LANG"); env && *env) {
    if (const auto language = Txt::LanguageNamed(env)) {
      Txt::SetLanguage(*language);
    } else {
      std::cerr << tool << ": SICXE_LANG must be ko or en, not " << env << "\n";
      return false;
    }
  }
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const char* value = nullptr;
    if (std::strcmp(argv[i], "--") == 0) {  // what follows is not an option
      while (i < argc) argv[kept++] = argv[i++];
      break;
    }
    if (std::strcmp(argv[i], "--lang") == 0) {
      if (i + 1 >= argc) {
        std::cerr << tool << ": --lang needs ko or en\n";
        return false;
      }
      value = argv[++i];
    } else if (std::strncmp(argv[i], "--lang=", 7) == 0) {
      value = argv[i] + 7;
    } else {
      argv[kept++] = argv[i];
      continue;
    }
    const auto language = Txt::LanguageNamed(value);
    if (!language || std::strlen(value) != 2) {
      std::cerr << tool << ": --lang takes ko or en, not " << value << "\n";
      return false;
    }
    Txt::SetLanguage(*language);
  }
  argc = kept;
  argv[argc] = nullptr;
  return true;
}
