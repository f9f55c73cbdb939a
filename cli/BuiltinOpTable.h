#pragma once
#include <string_view>

/// The bytes of examples/OPTABLE.tab, made from examples/OPTABLE.txt when sicasm is built, so
/// that sicasm works in a folder without a table file.
std::string_view BuiltinOpTable();
