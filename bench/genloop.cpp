// genloop N FILE: the object program of a tight counting loop that executes about N instructions
// on the machine, for timing it:
//   0000 LOOP   START 0
//   0000        LDT    COUNT      77200A
//   0003        CLEAR  X          B410
//   0005 NEXT   TIXR   T          B850
//   0007        JLT    NEXT       3B2FFB
//   000A        J      *          3F2FFD   (the run ends here)
//   000D COUNT  WORD   N/2
// TIXR and JLT run N/2 times each: N instructions and three more.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: genloop N FILE\n");
    return 2;
  }
  const long long n = std::atoll(argv[1]);
  const long long count = n / 2;
  if (count < 1 || count > 0x7FFFFF) {
    std::fprintf(stderr, "genloop: N must be between 2 and %d\n", 2 * 0x7FFFFF);
    return 2;
  }
  std::FILE* f = std::fopen(argv[2], "wb");
  if (!f) {
    std::perror(argv[2]);
    return 2;
  }
  std::fprintf(f, "HLOOP  000000000010\nT0000001077200AB410B8503B2FFB3F2FFD%06llX\nE000000\n", count);
  return std::fclose(f) == 0 ? 0 : 2;
}
