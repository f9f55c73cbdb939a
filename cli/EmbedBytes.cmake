# Writes a C++ source that returns the bytes of a file: cmake -DIN=file -DOUT=source.cpp -P EmbedBytes.cmake
file(READ "${IN}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
file(WRITE "${OUT}" "// Generated from ${IN} when sicasm is built; do not edit.\n"
  "#include \"BuiltinOpTable.h\"\n\nnamespace {\nconstexpr char kBytes[] = {${bytes}};\n}  // namespace\n\n"
  "std::string_view BuiltinOpTable() { return {kBytes, sizeof kBytes}; }\n")
