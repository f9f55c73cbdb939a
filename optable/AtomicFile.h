#pragma once
#include <string>
#include <string_view>

/// Writes bytes to path through a temporary file in the same folder that is renamed over the old
/// file, so a failed write never leaves a truncated file behind. On failure the old file is as it
/// was, error holds the reason, and the result is false.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

/// Reads a whole file. False with a reason when it cannot be opened or read (a folder included).
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);
