// The language the program speaks, chosen at run time, and the texts that follow it.
//
// Every text the user reads is a Txt::Text (Texts.h, WindowTexts.h): its Korean form as the code
// page 949 bytes the program works with, and its English form in ASCII. A Text reads as the
// bytes of the current language wherever a std::string_view is taken, so the texts are used like
// strings. Korean is the default; SetLanguage changes it for the whole program (products already
// made keep the language they were made in).
#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <string_view>

namespace Txt {

enum class Language : unsigned char { Korean, English };

namespace detail {
inline std::atomic<Language> current{Language::Korean};
}  // namespace detail

inline Language CurrentLanguage() { return detail::current.load(std::memory_order_relaxed); }
inline void SetLanguage(Language language) { detail::current.store(language, std::memory_order_relaxed); }

/// "ko" or "en" (also "ko_KR.UTF-8", "en-US" and the like: the first two letters count).
inline std::optional<Language> LanguageNamed(std::string_view name) {
  if (name.size() >= 2 && (name.size() == 2 || name[2] == '_' || name[2] == '-' || name[2] == '.')) {
    const std::string_view code = name.substr(0, 2);
    if (code == "ko") return Language::Korean;
    if (code == "en") return Language::English;
  }
  return std::nullopt;
}

inline std::string_view LanguageCode(Language language) { return language == Language::English ? "en" : "ko"; }

struct Text {
  std::string_view korean;   ///< code page 949 bytes
  std::string_view english;  ///< ASCII

  constexpr std::string_view In(Language language) const {
    return language == Language::English ? english : korean;
  }
  std::string_view View() const { return In(CurrentLanguage()); }
  operator std::string_view() const { return View(); }

  // What the texts were used for as plain string views.
  std::size_t size() const { return View().size(); }
  const char* data() const { return View().data(); }
  bool empty() const { return View().empty(); }
  std::string_view substr(std::size_t pos, std::size_t count = std::string_view::npos) const {
    return View().substr(pos, count);
  }
  friend bool operator==(const Text& text, std::string_view bytes) { return text.View() == bytes; }
};

}  // namespace Txt
