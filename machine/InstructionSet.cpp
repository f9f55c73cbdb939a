#include "InstructionSet.h"

#include <array>

namespace {

using F = OperandForm;

struct Row {
  std::uint8_t opcode;
  InstructionInfo info;
};

// Every instruction of the SIC/XE instruction set.
constexpr Row kRows[] = {
    {0x18, {"ADD", 3, F::Memory}},        {0x58, {"ADDF", 3, F::Memory}},        {0x90, {"ADDR", 2, F::TwoRegisters}},
    {0x40, {"AND", 3, F::Memory}},        {0xB4, {"CLEAR", 2, F::Register}},     {0x28, {"COMP", 3, F::Memory}},
    {0x88, {"COMPF", 3, F::Memory}},      {0xA0, {"COMPR", 2, F::TwoRegisters}}, {0x24, {"DIV", 3, F::Memory}},
    {0x64, {"DIVF", 3, F::Memory}},       {0x9C, {"DIVR", 2, F::TwoRegisters}},  {0xC4, {"FIX", 1, F::None}},
    {0xC0, {"FLOAT", 1, F::None}},        {0xF4, {"HIO", 1, F::None}},           {0x3C, {"J", 3, F::Memory}},
    {0x30, {"JEQ", 3, F::Memory}},        {0x34, {"JGT", 3, F::Memory}},         {0x38, {"JLT", 3, F::Memory}},
    {0x48, {"JSUB", 3, F::Memory}},       {0x00, {"LDA", 3, F::Memory}},         {0x68, {"LDB", 3, F::Memory}},
    {0x50, {"LDCH", 3, F::Memory}},       {0x70, {"LDF", 3, F::Memory}},         {0x08, {"LDL", 3, F::Memory}},
    {0x6C, {"LDS", 3, F::Memory}},        {0x74, {"LDT", 3, F::Memory}},         {0x04, {"LDX", 3, F::Memory}},
    {0xD0, {"LPS", 3, F::Memory}},        {0x20, {"MUL", 3, F::Memory}},         {0x60, {"MULF", 3, F::Memory}},
    {0x98, {"MULR", 2, F::TwoRegisters}}, {0xC8, {"NORM", 1, F::None}},          {0x44, {"OR", 3, F::Memory}},
    {0xD8, {"RD", 3, F::Memory}},         {0xAC, {"RMO", 2, F::TwoRegisters}},   {0x4C, {"RSUB", 3, F::Memory}},
    {0xA4, {"SHIFTL", 2, F::RegisterN}},  {0xA8, {"SHIFTR", 2, F::RegisterN}},   {0xF0, {"SIO", 1, F::None}},
    {0xEC, {"SSK", 3, F::Memory}},        {0x0C, {"STA", 3, F::Memory}},         {0x78, {"STB", 3, F::Memory}},
    {0x54, {"STCH", 3, F::Memory}},       {0x80, {"STF", 3, F::Memory}},         {0xD4, {"STI", 3, F::Memory}},
    {0x14, {"STL", 3, F::Memory}},        {0x7C, {"STS", 3, F::Memory}},         {0xE8, {"STSW", 3, F::Memory}},
    {0x84, {"STT", 3, F::Memory}},        {0x10, {"STX", 3, F::Memory}},         {0x1C, {"SUB", 3, F::Memory}},
    {0x5C, {"SUBF", 3, F::Memory}},       {0x94, {"SUBR", 2, F::TwoRegisters}},  {0xB0, {"SVC", 2, F::Number}},
    {0xE0, {"TD", 3, F::Memory}},         {0xF8, {"TIO", 1, F::None}},           {0x2C, {"TIX", 3, F::Memory}},
    {0xB8, {"TIXR", 2, F::Register}},     {0xDC, {"WD", 3, F::Memory}},
};

constexpr std::array<InstructionInfo, 64> MakeTable() {
  std::array<InstructionInfo, 64> table{};
  for (const Row& row : kRows) table[row.opcode >> 2] = row.info;
  return table;
}

constexpr std::array<InstructionInfo, 64> kTable = MakeTable();

}  // namespace

const InstructionInfo& InstructionFor(std::uint8_t firstByte) { return kTable[firstByte >> 2]; }

std::string_view RegisterName(int number) {
  static constexpr std::string_view kNames[] = {"A", "X", "L", "B", "S", "T", "F", "", "PC", "SW"};
  return number >= 0 && number < 10 ? kNames[number] : std::string_view{};
}
