#pragma once
#include <QString>
#include <string>
#include <string_view>

/// Code page 949 bytes (the core's texts) to and from the Unicode the widgets show.
QString FromCp949(std::string_view bytes);
/// Unicode to code page 949. A character the code page cannot hold makes ok false.
std::string ToCp949(const QString& text, bool* ok = nullptr);
