#pragma once
#include <QString>
#include <string>
#include <string_view>

/// Code page 949 bytes (the core's texts) to and from the Unicode the widgets show. A carried
/// character (kCarriedMark and its UTF-8 bytes, see SourceEncoding.h) shows as itself.
QString FromCp949(std::string_view bytes);
/// Unicode to code page 949. A character the code page cannot hold makes ok false.
std::string ToCp949(const QString& text, bool* ok = nullptr);
/// Unicode to code page 949 for the workspace's editable boxes: a character the code page cannot
/// hold is carried (kCarriedMark and its UTF-8 bytes), so that a comment keeps it.
std::string ToCp949Carrying(const QString& text);
