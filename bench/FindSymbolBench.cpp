// FindSymbol on symbol tables of 100 to 100 000 names: a lookup must cost the same whatever the
// size, since pass 1 and pass 2 look up every operand.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "HexText.h"
#include "Lookups.h"
#include "Platform.h"
#include "Workspace.h"

namespace {

class SilentPlatform : public Platform {
 public:
  void ShowMessage(std::string_view, std::string_view) override {}
};

std::string SymbolName(long i) { return std::string("SYM") + std::to_string(i); }

// A workspace whose SYMtab holds n labels after the register rows, each at its own address.
struct Table {
  explicit Table(long n) : ws(platform) {
    ClearWorkspace(ws);
    for (long i = 0; i < n; ++i) {
      ws.LocCtr = ToHexText(static_cast<std::int32_t>(3 * i), 4);
      AddSymbol(ws, SymbolName(i));
    }
    if (ws.ErrorCount != 0 || ws.SymCount != 11 + n) std::abort();
  }
  SilentPlatform platform;
  Workspace ws;
};

// 100 names spread evenly over the table, looked up in turn.
void BM_FindSymbolExisting(benchmark::State& state) {
  const long n = state.range(0);
  Table table(n);
  std::vector<std::string> names;
  for (long i = 0; i < 100; ++i) {
    names.push_back(SymbolName(i * n / 100));
    if (FindSymbol(table.ws, names.back()) != 11 + i * n / 100) state.SkipWithError("wrong row");
  }
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindSymbol(table.ws, names[k]));
    k = k + 1 == names.size() ? 0 : k + 1;
  }
  state.SetComplexityN(n);
}

void BM_FindSymbolLast(benchmark::State& state) {
  const long n = state.range(0);
  Table table(n);
  const std::string last = SymbolName(n - 1);
  for (auto _ : state) benchmark::DoNotOptimize(FindSymbol(table.ws, last));
  state.SetComplexityN(n);
}

void BM_FindSymbolMissing(benchmark::State& state) {
  const long n = state.range(0);
  Table table(n);
  const std::string missing = "NOSUCH";
  for (auto _ : state) {
    const int row = FindSymbol(table.ws, missing);
    if (row != 0) state.SkipWithError("a missing name was found");
    benchmark::DoNotOptimize(row);
  }
  state.SetComplexityN(n);
}

}  // namespace

BENCHMARK(BM_FindSymbolExisting)->RangeMultiplier(10)->Range(100, 100000)->Complexity();
BENCHMARK(BM_FindSymbolLast)->RangeMultiplier(10)->Range(100, 100000)->Complexity();
BENCHMARK(BM_FindSymbolMissing)->RangeMultiplier(10)->Range(100, 100000)->Complexity();
