// One row per instruction and addressing mode: the bytes of the instruction at 1000, registers and
// memory before, registers and memory after. Every expected value is worked out from the
// instruction set's definitions: target addresses from the n, i, x, b, p, e bits, 24-bit two's
// complement arithmetic, and the 48-bit floating-point format (1.0 is 401800000000: exponent
// 1024 + 1, fraction 0.1 in binary).
#include <gtest/gtest.h>

#include "MachineFixture.h"

namespace {

// Floating-point values, written out from the format.
constexpr std::uint64_t kHalf = 0x400800000000, kOne = 0x401800000000, kOneAndHalf = 0x401C00000000,
                        kTwo = 0x402800000000, kThree = 0x402C00000000, kMinusOne = 0xC01800000000,
                        kMinusOneAndHalf = 0xC01C00000000, kMinusSix = 0xC03C00000000;
// Lays a value out as the six bytes a floating-point operand has in memory, most significant byte
// first. The loop fills from index 5 down while the value moves right 8 bits a step, so kOne
// (401800000000) becomes 40 18 00 00 00 00. Bits above the 48th would be dropped silently.
std::vector<std::uint8_t> F48(std::uint64_t v) {
  std::vector<std::uint8_t> b(6);
  // The index has to be signed: the loop ends when i reaches -1, which an unsigned type could not
  // hold.
  for (int i = 5; i >= 0; --i, v >>= 8) b[i] = static_cast<std::uint8_t>(v);
  return b;
}

// One test case as an aggregate, so the order of the fields is the order of the braces in every
// row. The registers use designated initializers, which must follow the order in which Registers
// declares them, with F after PC and SW.
struct Row {
  // Shown in the test's name after everything but letters and digits has been replaced, so
  // punctuation is allowed here.
  const char* name;
  // The length decides the PC expected afterwards when there is no jump: 1001, 1002, 1003 or 1004
  // for formats 1 to 4.
  std::vector<std::uint8_t> code;  // at 1000
  // A PC written here would have no effect, because Prepare overwrites it.
  Registers before;                // PC is set to 1000
  // Operands and indirect addresses. A row may leave this empty and still read memory: the
  // backwards LDA has displacement FFD, which is -3, so its target is 1003 - 3 = 1000 and it loads
  // its own bytes 03 2F FD.
  std::vector<Bytes> memory;       // before
  // Compared in full, so a register left out here must hold its default value at the end. A row
  // has to repeat the registers that the instruction leaves alone, and has to give the PC.
  Registers after;
  // Only the bytes listed are checked. To show that a neighbour is untouched, a row lists it too,
  // as STCH does with the 99 that follows the stored 33.
  std::vector<Bytes> memoryAfter;
  // The defaults let rows without devices stop at memoryAfter. The output is compared for those
  // rows as well, so an instruction that wrote to a device unexpectedly would fail.
  std::string input = {}, output = {};  // device bytes read, device bytes written
};

// Some rows worked through. Base-relative indexed: displacement 010 + B 2000 + X 5 = 2015. Format
// 4: the low half of 15 and the bytes 20 00 give 52000. SHIFTL holds the count less one, so 03
// shifts by 4 and 823456 becomes 234568. TIX adds before it compares: X goes from 4 to 5, equal to
// the operand 5. NORM: 402400000000 is 0.25 x 2^2, which is rewritten as 0.5 x 2^1, or kOne. The
// product cut below 0.5625 is (0.75 + 2^-36) x (0.75 - 2^-36) = 0.5625 - 2^-72.
const Row kRows[] = {
    // Addressing modes, on LDA. 1003 + FD = 1100.
    {"LDA simple pc-relative",
     {0x03, 0x20, 0xFD},
     {},
     {{0x1100, {0x12, 0x34, 0x56}}},
     {.A = 0x123456, .PC = 0x1003},
     {}},
    {"LDA pc-relative backwards", {0x03, 0x2F, 0xFD}, {}, {}, {.A = 0x032FFD, .PC = 0x1003}, {}},
    {"LDA immediate", {0x01, 0x00, 0x05}, {}, {}, {.A = 5, .PC = 0x1003}, {}},
    {"LDA immediate pc-relative gives the address", {0x01, 0x20, 0xFD}, {}, {}, {.A = 0x1100, .PC = 0x1003}, {}},
    {"LDA indirect",
     {0x02, 0x20, 0xFD},
     {},
     {{0x1100, {0x00, 0x12, 0x00}}, {0x1200, {0xAB, 0xCD, 0xEF}}},
     {.A = 0xABCDEF, .PC = 0x1003},
     {}},
    {"LDA base-relative indexed",
     {0x03, 0xC0, 0x10},
     {.X = 5, .B = 0x2000},
     {{0x2015, {0x00, 0x00, 0x07}}},
     {.A = 7, .X = 5, .B = 0x2000, .PC = 0x1003},
     {}},
    {"LDA direct (b = p = 0)", {0x03, 0x00, 0x30}, {}, {{0x30, {0x00, 0x01, 0x02}}}, {.A = 0x102, .PC = 0x1003}, {}},
    {"LDA format 4", {0x03, 0x15, 0x20, 0x00}, {}, {{0x52000, {0x11, 0x22, 0x33}}}, {.A = 0x112233, .PC = 0x1004}, {}},
    {"LDA format 4 indexed",
     {0x03, 0x95, 0x20, 0x00},
     {.X = 3},
     {{0x52003, {0x00, 0x00, 0x09}}},
     {.A = 9, .X = 3, .PC = 0x1004},
     {}},
    {"LDA SIC form (15-bit address)",
     {0x00, 0x20, 0x00},
     {},
     {{0x2000, {0x00, 0x00, 0x2A}}},
     {.A = 0x2A, .PC = 0x1003},
     {}},
    {"LDA SIC form indexed",
     {0x00, 0xA0, 0x00},
     {.X = 3},
     {{0x2003, {0x00, 0x00, 0x2B}}},
     {.A = 0x2B, .X = 3, .PC = 0x1003},
     {}},
    // Loads and stores of every register.
    {"LDX", {0x05, 0x00, 0x07}, {}, {}, {.X = 7, .PC = 0x1003}, {}},
    {"LDL", {0x09, 0x00, 0x07}, {}, {}, {.L = 7, .PC = 0x1003}, {}},
    {"LDB", {0x69, 0x00, 0x07}, {}, {}, {.B = 7, .PC = 0x1003}, {}},
    {"LDS", {0x6D, 0x00, 0x07}, {}, {}, {.S = 7, .PC = 0x1003}, {}},
    {"LDT", {0x75, 0x00, 0x07}, {}, {}, {.T = 7, .PC = 0x1003}, {}},
    {"STA", {0x0F, 0x20, 0xFD}, {.A = 0xABCDEF}, {}, {.A = 0xABCDEF, .PC = 0x1003}, {{0x1100, {0xAB, 0xCD, 0xEF}}}},
    {"STA indirect",
     {0x0E, 0x20, 0xFD},
     {.A = 0x010203},
     {{0x1100, {0x00, 0x30, 0x00}}},
     {.A = 0x010203, .PC = 0x1003},
     {{0x3000, {0x01, 0x02, 0x03}}}},
    {"STX", {0x13, 0x20, 0xFD}, {.X = 0x111111}, {}, {.X = 0x111111, .PC = 0x1003}, {{0x1100, {0x11, 0x11, 0x11}}}},
    {"STL", {0x17, 0x20, 0xFD}, {.L = 0x222222}, {}, {.L = 0x222222, .PC = 0x1003}, {{0x1100, {0x22, 0x22, 0x22}}}},
    {"STB", {0x7B, 0x20, 0xFD}, {.B = 0x333333}, {}, {.B = 0x333333, .PC = 0x1003}, {{0x1100, {0x33, 0x33, 0x33}}}},
    {"STS", {0x7F, 0x20, 0xFD}, {.S = 0x444444}, {}, {.S = 0x444444, .PC = 0x1003}, {{0x1100, {0x44, 0x44, 0x44}}}},
    {"STT", {0x87, 0x20, 0xFD}, {.T = 0x555555}, {}, {.T = 0x555555, .PC = 0x1003}, {{0x1100, {0x55, 0x55, 0x55}}}},
    {"STSW",
     {0xEB, 0x20, 0xFD},
     {.SW = kSwGreater},
     {},
     {.PC = 0x1003, .SW = kSwGreater},
     {{0x1100, {0x02, 0x00, 0x00}}}},
    {"LDCH keeps the upper bytes",
     {0x53, 0x20, 0xFD},
     {.A = 0x112233},
     {{0x1100, {0x44}}},
     {.A = 0x112244, .PC = 0x1003},
     {}},
    {"LDCH immediate", {0x51, 0x00, 0x41}, {.A = 0xFFFFFF}, {}, {.A = 0xFFFF41, .PC = 0x1003}, {}},
    {"STCH stores the low byte",
     {0x57, 0x20, 0xFD},
     {.A = 0x112233},
     {{0x1100, {0x00, 0x99}}},
     {.A = 0x112233, .PC = 0x1003},
     {{0x1100, {0x33, 0x99}}}},
    // Arithmetic and logic: 24-bit two's complement.
    {"ADD", {0x19, 0x00, 0x05}, {.A = 3}, {}, {.A = 8, .PC = 0x1003}, {}},
    {"ADD wraps at 24 bits", {0x19, 0x00, 0x01}, {.A = 0xFFFFFF}, {}, {.A = 0, .PC = 0x1003}, {}},
    {"SUB below zero", {0x1D, 0x00, 0x05}, {.A = 3}, {}, {.A = 0xFFFFFE, .PC = 0x1003}, {}},
    {"MUL signed", {0x21, 0x00, 0x03}, {.A = 0xFFFFFE}, {}, {.A = 0xFFFFFA, .PC = 0x1003}, {}},
    {"DIV truncates toward zero", {0x25, 0x00, 0x02}, {.A = 0xFFFFF9}, {}, {.A = 0xFFFFFD, .PC = 0x1003}, {}},
    {"AND", {0x41, 0x00, 0xFF}, {.A = 0x0F0F0F}, {}, {.A = 0x00000F, .PC = 0x1003}, {}},
    {"OR", {0x45, 0x00, 0x0F}, {.A = 0xF00000}, {}, {.A = 0xF0000F, .PC = 0x1003}, {}},
    {"COMP less", {0x29, 0x00, 0x07}, {.A = 5}, {}, {.A = 5, .PC = 0x1003, .SW = kSwLess}, {}},
    {"COMP is signed", {0x29, 0x00, 0x01}, {.A = 0xFFFFFF}, {}, {.A = 0xFFFFFF, .PC = 0x1003, .SW = kSwLess}, {}},
    {"COMP equal", {0x29, 0x00, 0x07}, {.A = 7, .SW = kSwLess}, {}, {.A = 7, .PC = 0x1003, .SW = kSwEqual}, {}},
    {"COMP greater", {0x29, 0x00, 0x07}, {.A = 8}, {}, {.A = 8, .PC = 0x1003, .SW = kSwGreater}, {}},
    {"TIX", {0x2F, 0x20, 0xFD}, {.X = 4}, {{0x1100, {0x00, 0x00, 0x05}}}, {.X = 5, .PC = 0x1003, .SW = kSwEqual}, {}},
    {"TIX less", {0x2D, 0x00, 0x09}, {.X = 4}, {}, {.X = 5, .PC = 0x1003, .SW = kSwLess}, {}},
    // Jumps: the target address is the new PC.
    {"J", {0x3F, 0x20, 0xFD}, {}, {}, {.PC = 0x1100}, {}},
    {"J indirect", {0x3E, 0x20, 0xFD}, {}, {{0x1100, {0x00, 0x30, 0x00}}}, {.PC = 0x3000}, {}},
    {"J format 4", {0x3F, 0x14, 0x56, 0x78}, {}, {}, {.PC = 0x45678}, {}},
    {"JEQ taken", {0x33, 0x20, 0xFD}, {.SW = kSwEqual}, {}, {.PC = 0x1100, .SW = kSwEqual}, {}},
    {"JEQ not taken", {0x33, 0x20, 0xFD}, {.SW = kSwLess}, {}, {.PC = 0x1003, .SW = kSwLess}, {}},
    {"JGT taken", {0x37, 0x20, 0xFD}, {.SW = kSwGreater}, {}, {.PC = 0x1100, .SW = kSwGreater}, {}},
    {"JGT not taken", {0x37, 0x20, 0xFD}, {.SW = kSwEqual}, {}, {.PC = 0x1003, .SW = kSwEqual}, {}},
    {"JLT taken", {0x3B, 0x20, 0xFD}, {.SW = kSwLess}, {}, {.PC = 0x1100, .SW = kSwLess}, {}},
    {"JLT not taken", {0x3B, 0x20, 0xFD}, {.SW = kSwGreater}, {}, {.PC = 0x1003, .SW = kSwGreater}, {}},
    {"JSUB", {0x4B, 0x20, 0xFD}, {}, {}, {.L = 0x1003, .PC = 0x1100}, {}},
    {"JSUB format 4", {0x4B, 0x10, 0x20, 0x00}, {}, {}, {.L = 0x1004, .PC = 0x2000}, {}},
    {"RSUB", {0x4F, 0x00, 0x00}, {.L = 0x3000}, {}, {.L = 0x3000, .PC = 0x3000}, {}},
    // Register to register (format 2): ADDR r1,r2 is r2 <- r2 + r1.
    {"ADDR S,A", {0x90, 0x40}, {.A = 3, .S = 4}, {}, {.A = 7, .S = 4, .PC = 0x1002}, {}},
    {"SUBR S,A", {0x94, 0x40}, {.A = 3, .S = 4}, {}, {.A = 0xFFFFFF, .S = 4, .PC = 0x1002}, {}},
    {"MULR S,A", {0x98, 0x40}, {.A = 0xFFFFFD, .S = 4}, {}, {.A = 0xFFFFF4, .S = 4, .PC = 0x1002}, {}},
    {"DIVR S,A", {0x9C, 0x40}, {.A = 0xFFFFF4, .S = 4}, {}, {.A = 0xFFFFFD, .S = 4, .PC = 0x1002}, {}},
    {"COMPR A,S", {0xA0, 0x04}, {.A = 1, .S = 2}, {}, {.A = 1, .S = 2, .PC = 0x1002, .SW = kSwLess}, {}},
    {"CLEAR X", {0xB4, 0x10}, {.X = 5}, {}, {.PC = 0x1002}, {}},
    {"CLEAR F", {0xB4, 0x60}, {.F = kOne}, {}, {.PC = 0x1002}, {}},
    {"RMO A,B", {0xAC, 0x03}, {.A = 0x123}, {}, {.A = 0x123, .B = 0x123, .PC = 0x1002}, {}},
    {"RMO A,PC jumps", {0xAC, 0x08}, {.A = 0x2000}, {}, {.A = 0x2000, .PC = 0x2000}, {}},
    {"SHIFTL A,4 is circular", {0xA4, 0x03}, {.A = 0x823456}, {}, {.A = 0x234568, .PC = 0x1002}, {}},
    {"SHIFTR A,4 fills with the sign", {0xA8, 0x03}, {.A = 0x812345}, {}, {.A = 0xF81234, .PC = 0x1002}, {}},
    {"SHIFTR positive", {0xA8, 0x03}, {.A = 0x012345}, {}, {.A = 0x001234, .PC = 0x1002}, {}},
    {"TIXR T", {0xB8, 0x50}, {.X = 2, .T = 3}, {}, {.X = 3, .T = 3, .PC = 0x1002, .SW = kSwEqual}, {}},
    {"TIXR T less", {0xB8, 0x50}, {.X = 1, .T = 3}, {}, {.X = 2, .T = 3, .PC = 0x1002, .SW = kSwLess}, {}},
    {"TIXR X compares the incremented X", {0xB8, 0x10}, {.X = 5}, {}, {.X = 6, .PC = 0x1002, .SW = kSwEqual}, {}},
    // Floating point.
    {"LDF", {0x73, 0x20, 0xFD}, {}, {{0x1100, F48(kOne)}}, {.PC = 0x1003, .F = kOne}, {}},
    {"STF", {0x83, 0x20, 0xFD}, {.F = kThree}, {}, {.PC = 0x1003, .F = kThree}, {{0x1100, F48(kThree)}}},
    {"ADDF 1 + 2", {0x5B, 0x20, 0xFD}, {.F = kOne}, {{0x1100, F48(kTwo)}}, {.PC = 0x1003, .F = kThree}, {}},
    {"SUBF 1 - 2", {0x5F, 0x20, 0xFD}, {.F = kOne}, {{0x1100, F48(kTwo)}}, {.PC = 0x1003, .F = kMinusOne}, {}},
    {"MULF 1.5 x 2", {0x63, 0x20, 0xFD}, {.F = kOneAndHalf}, {{0x1100, F48(kTwo)}}, {.PC = 0x1003, .F = kThree}, {}},
    {"DIVF 3 / 2", {0x67, 0x20, 0xFD}, {.F = kThree}, {{0x1100, F48(kTwo)}}, {.PC = 0x1003, .F = kOneAndHalf}, {}},
    {"DIVF 1 / 2", {0x67, 0x20, 0xFD}, {.F = kOne}, {{0x1100, F48(kTwo)}}, {.PC = 0x1003, .F = kHalf}, {}},
    // Results whose exact value lies just below a 36-bit step, closer than a double can tell:
    // the exact value is cut, where a double would first round up to the step.
    {"ADDF 1 + -2^-60 is cut below 1",
     {0x5B, 0x20, 0xFD},
     {.F = kOne},
     {{0x1100, F48(0xBC5800000000)}},
     {.PC = 0x1003, .F = 0x400FFFFFFFFF},
     {}},
    {"SUBF 1 - 2^-60 is cut below 1",
     {0x5F, 0x20, 0xFD},
     {.F = kOne},
     {{0x1100, F48(0x3C5800000000)}},
     {.PC = 0x1003, .F = 0x400FFFFFFFFF},
     {}},
    {"MULF just below 0.5625 is cut",
     {0x63, 0x20, 0xFD},
     {.F = 0x400C00000001},
     {{0x1100, F48(0x400BFFFFFFFF)}},
     {.PC = 0x1003, .F = 0x4008FFFFFFFF},
     {}},
    {"DIVF just below a step is cut",
     {0x67, 0x20, 0xFD},
     {.F = 0x400FFFFFFFFE},
     {{0x1100, F48(0x400FFFFFFFFF)}},
     {.PC = 0x1003, .F = 0x400FFFFFFFFE},
     {}},
    {"ADDF of opposites is zero",
     {0x5B, 0x20, 0xFD},
     {.F = kOne},
     {{0x1100, F48(kMinusOne)}},
     {.PC = 0x1003, .F = 0},
     {}},
    {"MULF by zero is zero", {0x63, 0x20, 0xFD}, {.F = kMinusOne}, {{0x1100, F48(0)}}, {.PC = 0x1003, .F = 0}, {}},
    {"COMPF", {0x8B, 0x20, 0xFD}, {.F = kOne}, {{0x1100, F48(kTwo)}}, {.PC = 0x1003, .SW = kSwLess, .F = kOne}, {}},
    {"COMPF negative",
     {0x8B, 0x20, 0xFD},
     {.F = kOne},
     {{0x1100, F48(kMinusOne)}},
     {.PC = 0x1003, .SW = kSwGreater, .F = kOne},
     {}},
    {"FIX truncates toward zero",
     {0xC4},
     {.F = kMinusOneAndHalf},
     {},
     {.A = 0xFFFFFF, .PC = 0x1001, .F = kMinusOneAndHalf},
     {}},
    {"FLOAT", {0xC0}, {.A = 0xFFFFFA}, {}, {.A = 0xFFFFFA, .PC = 0x1001, .F = kMinusSix}, {}},
    {"NORM", {0xC8}, {.F = 0x402400000000}, {}, {.PC = 0x1001, .F = kOne}, {}},
    // Devices: TD sets the condition code to "<" when the device is ready.
    {"TD", {0xE3, 0x20, 0xFD}, {}, {{0x1100, {0x05}}}, {.PC = 0x1003, .SW = kSwLess}, {}},
    {"RD", {0xDB, 0x20, 0xFD}, {.A = 0x112200}, {{0x1100, {0xF1}}}, {.A = 0x112241, .PC = 0x1003}, {}, "A", ""},
    {"RD immediate device", {0xD9, 0x00, 0xF1}, {}, {}, {.A = 0x42, .PC = 0x1003}, {}, "B", ""},
    {"WD", {0xDF, 0x20, 0xFD}, {.A = 0x123443}, {{0x1100, {0x05}}}, {.A = 0x123443, .PC = 0x1003}, {}, "", "C"},
};

// MachineTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base. Each row gets a fixture of its own, so no
// memory, register or device text carries over from one row to the next.
class Instruction : public MachineTest, public ::testing::WithParamInterface<Row> {};

// Sets up memory, code, registers and device input from the row, executes a single instruction and
// compares everything the row describes.
TEST_P(Instruction, ChangesRegistersAndMemoryAsDefined) {
  const Row& row = GetParam();
  // Data goes in before the code, so if a row placed bytes over 1000 the instruction would still
  // be intact.
  for (const Bytes& b : row.memory) Place(b);
  // Assigns the whole register set, so L holds what the row says and not the return address that
  // Reset would put there. RSUB with L = 3000 is therefore an ordinary jump.
  Prepare(row.code, row.before);
  // Every device number reads from this one text, and past its end a read gives zero.
  devices.input = row.input;
  // A limit of one step makes the machine stop right after the instruction under test, before it
  // fetches whatever lies at the new PC.
  const StopReason stop = machine.Run(1);
  // Reaching the limit is the good outcome here: the instruction was carried out and the run
  // neither ended nor failed. On an error the machine's own message is printed.
  EXPECT_EQ(stop.kind, StopKind::StepLimit) << stop.message;
  // Uses the operator== from the fixture header, which compares all nine registers; its operator<<
  // prints both sets in hex when they differ.
  EXPECT_EQ(machine.Regs(), row.after);
  // As many bytes are read back as the row lists, so the vectors always have equal length and a
  // failure is about content. The address is printed in hex, like those in the table.
  for (const Bytes& b : row.memoryAfter) EXPECT_EQ(Read(b.address, b.bytes.size()), b.bytes) << std::hex << b.address;
  EXPECT_EQ(devices.output, row.output);
  // Taken jumps count as one executed instruction, just like the others.
  EXPECT_EQ(machine.Executed(), 1u);
}

// Runs the test once for each row; the lambda turns the row's text into a name that gtest accepts.
INSTANTIATE_TEST_SUITE_P(Table, Instruction, ::testing::ValuesIn(kRows), [](const auto& info) {
  std::string name;
  // A parameter name may hold only letters, digits and underscores, so "ADDF 1 + 2" becomes
  // ADDF_1___2. The cast is needed because isalnum is undefined for negative char values.
  for (char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  // The index keeps names distinct even if two rows differ only in punctuation, since gtest
  // refuses duplicates. Inserting a row therefore renumbers the tests after it.
  return name + "_" + std::to_string(info.index);
});

}  // namespace
