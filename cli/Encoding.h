#pragma once
#include <string>
#include <string_view>

/// Code page 949 bytes as UTF-8 for the terminal; a byte that is not code page 949 shows as U+FFFD.
std::string Cp949ToUtf8(std::string_view bytes);

/// A source file's bytes as the workbench keeps them: code page 949. A file whose bytes are not
/// code page 949 but are UTF-8 (or that begins with a UTF-8 byte order mark) is converted;
/// characters code page 949 cannot hold make the result false, with the first one's line number.
bool SourceToCp949(std::string_view file, std::string& out, int& badLine);
