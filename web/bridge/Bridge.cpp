// The browser edition's bridge: the core's products handed to the page as plain objects (JSON
// texts in UTF-8, bytes as Uint8Array), so the page never parses a text the core knows as
// structure. One workspace and one machine live in the worker for the page's lifetime, as they do
// in the window.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Assembler.h"
#include "BuiltinOpTable.h"
#include "ConversionError.h"
#include "Disassembler.h"
#include "FileDevices.h"
#include "LinkingLoader.h"
#include "MacroProcessor.h"
#include "Machine.h"
#include "OpTableFile.h"
#include "SourceEncoding.h"
#include "SourceReader.h"
#include "StatementRecord.h"
#include "WindowTexts.h"
#include "Workspace.h"

using emscripten::val;

namespace {

// ---- JSON -----------------------------------------------------------------------------------

/// A JSON text built piece by piece; every text it is given is code page 949 or ASCII and is
/// written as UTF-8.
class Json {
 public:
  Json& Raw(std::string_view s) {
    out_.append(s);
    first_ = false;
    return *this;
  }
  Json& Str(std::string_view cp949) {
    // Most lines are ASCII, which reads the same in both: no converter for them.
    return IsAscii(cp949) ? Utf8(cp949) : Utf8(Cp949ToUtf8Lenient(cp949));
  }
  Json& Utf8(std::string_view utf8) {
    out_ += '"';
    // Runs of plain characters go in whole; only quotes, backslashes and controls are escaped.
    std::size_t run = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
      const auto u = static_cast<unsigned char>(utf8[i]);
      if (u >= 0x20 && u != '"' && u != '\\') continue;
      out_.append(utf8.substr(run, i - run));
      if (u == '\n') {
        out_ += "\\n";
      } else if (u >= 0x20) {
        out_ += '\\';
        out_ += static_cast<char>(u);
      } else {
        char esc[8];
        std::snprintf(esc, sizeof esc, "\\u%04x", u);
        out_ += esc;
      }
      run = i + 1;
    }
    out_.append(utf8.substr(run));
    out_ += '"';
    first_ = false;
    return *this;
  }
  Json& Num(long long n) { return Raw(std::to_string(n)); }
  Json& Bool(bool b) { return Raw(b ? "true" : "false"); }
  Json& Key(std::string_view k) {
    Comma();
    Utf8(k);
    out_ += ':';
    first_ = true;  // the value that follows needs no comma
    return *this;
  }
  Json& Open(char c) {
    Comma();
    out_ += c;
    first_ = true;
    return *this;
  }
  Json& Close(char c) {
    out_ += c;
    first_ = false;
    return *this;
  }
  /// The separator before an element of an array or a member of an object.
  Json& Comma() {
    if (!first_) out_ += ',';
    first_ = false;
    return *this;
  }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
  bool first_ = true;
};

void Lines(Json& j, std::string_view key, const TextBuffer& buffer) {
  j.Key(key).Open('[');
  for (std::size_t i = 0; i < buffer.Count(); ++i) j.Comma().Str(buffer.FullLine(i));
  j.Close(']');
}

/// A buffer as one text, its lines joined by LF: a box shows it whole.
void Text(Json& j, std::string_view key, const TextBuffer& buffer) { j.Key(key).Str(buffer.Text("\n")); }

/// A grid as the window shows it: the titles of row 0 and the rows below that hold anything.
void Grid(Json& j, std::string_view key, const TextTable& table, int rows) {
  j.Key(key).Open('{').Key("titles").Open('[');
  for (int c = 0; c < table.Columns(); ++c) j.Comma().Str(table.Cell(c, 0));
  j.Close(']').Key("rows").Open('[');
  for (int r = 1; r < rows; ++r) {
    bool any = false;
    for (int c = 0; c < table.Columns(); ++c) any = any || !table.Cell(c, r).empty();
    if (!any) continue;
    j.Open('[');
    for (int c = 0; c < table.Columns(); ++c) j.Comma().Str(table.Cell(c, r));
    j.Close(']');
  }
  j.Close(']').Close('}');
}

std::string Hex(std::uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
  return text;
}

// ---- code page 949 --------------------------------------------------------------------------

/// The C library under emscripten (musl) decodes code page 949 but has no encoder for it, so the
/// core's Utf8ToCp949 refuses every text there. The encoder here is the decoder read backwards:
/// every two-byte code the core's own decoder accepts, by the one character it decodes to (the
/// first code wins, as a decoder-made table has it). Only codes of the code page's layout are
/// asked: musl's decoder, given a lead byte of C7 or above with a trail byte below A1, hands back
/// an output pointer before its start, and the core's converter then throws.
class Cp949Encoder {
 public:
  Cp949Encoder() {
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0x41; trail <= 0xFE; ++trail) {
        const bool unified = lead <= 0xC6 && (trail <= 0x5A || (trail >= 0x61 && trail <= 0x7A) || trail >= 0x81);
        if (!unified && trail < 0xA1) continue;
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        const std::string_view code(pair, 2);
        if (FirstInvalidCp949(code) != std::string_view::npos) continue;
        const std::string utf8 = Cp949ToUtf8(code);
        if (utf8.empty() || static_cast<unsigned char>(utf8[0]) < 0x80) continue;
        codes_.emplace(CodePointAt(utf8, 0), static_cast<std::uint16_t>(lead << 8 | trail));
      }
    }
  }

  /// As Utf8ToCp949: false with the offset of the first character the code page cannot hold.
  bool Encode(std::string_view utf8, std::string& out, std::size_t& badOffset) const {
    out.clear();
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
      const auto b = static_cast<unsigned char>(utf8[i]);
      if (b < 0x80) {
        out += static_cast<char>(b);
        ++i;
        continue;
      }
      const auto found = codes_.find(CodePointAt(utf8, i));
      if (found == codes_.end()) {
        badOffset = i;
        return false;
      }
      out += static_cast<char>(found->second >> 8);
      out += static_cast<char>(found->second & 0xFF);
      i += b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    }
    return true;
  }

 private:
  std::unordered_map<char32_t, std::uint16_t> codes_;
};

const Cp949Encoder& TheEncoder() {
  static const Cp949Encoder encoder;
  return encoder;
}

// ---- the workspace --------------------------------------------------------------------------

/// The core's message boxes reach the page as messages beside the products.
class PagePlatform : public Platform {
 public:
  void ShowMessage(std::string_view text, std::string_view title) override {
    shown.push_back({std::string(title), std::string(text)});
  }
  std::vector<std::pair<std::string, std::string>> shown;
};

PagePlatform& ThePlatform() {
  static PagePlatform platform;
  return platform;
}

/// The workspace as the window starts it, with the built-in operation table until the page
/// gives another.
Workspace& TheWorkspace() {
  static Workspace* ws = [] {
    auto* w = new Workspace(ThePlatform());  // lives as long as the worker
    PrepareWorkspace(*w);
    DecodeOpTable(BuiltinOpTable(), w->OPtab);
    return w;
  }();
  return *ws;
}

std::uint32_t HexValue(std::string_view text) {
  std::uint32_t v = 0;
  for (char c : text) {
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) break;
    v = v << 4 | static_cast<std::uint32_t>(d);
  }
  return v;
}

void Layout(Json& j, const Workspace& ws) {
  // A program without ORG, USE or CSECT keeps its one default block, which pass 1 does not lay
  // out: it starts where the program does and is as long as the program.
  const bool laidOut = ws.Layout.structured;
  const std::uint32_t programLength = HexValue(ws.ProgLength);
  j.Key("blocks").Open('[');
  for (const ControlSection& s : ws.Layout.sections) {
    for (std::size_t n = 0; n < s.blocks.size(); ++n) {
      const ProgramBlock& b = s.blocks[n];
      j.Open('[').Comma().Str(s.name).Comma().Str(b.name.empty() ? std::string(Txt::DefaultBlockName) : b.name);
      j.Comma().Utf8(std::to_string(n)).Comma().Utf8(Hex(laidOut ? b.address : s.start, 4));
      j.Comma().Utf8(Hex(laidOut ? b.Length() : programLength, 4)).Close(']');
    }
  }
  j.Close(']').Key("sections").Open('[');
  auto names = [](const std::vector<std::string>& list) {
    std::string joined;
    for (const std::string& n : list) joined += (joined.empty() ? "" : ", ") + n;
    return joined;
  };
  for (const ControlSection& s : ws.Layout.sections) {
    j.Open('[').Comma().Str(s.name).Comma().Utf8(Hex(s.start, 4));
    j.Comma().Utf8(Hex(laidOut ? s.Length() : programLength, 4));
    j.Comma().Str(names(s.defined)).Comma().Str(names(s.referenced)).Close(']');
  }
  j.Close(']');
}

/// The macro processor's tables and the expanded source, with the source line (from 1) that each
/// expanded line came from: a line of the expansion leads to the line of the source behind it.
void MacroProducts(Json& j, const Workspace& ws) {
  Grid(j, "namtab", ws.Macro.NAMTAB, ws.Macro.NAMTAB.RowCount());
  Grid(j, "deftab", ws.Macro.DEFTAB, ws.Macro.DEFTAB.RowCount());
  Grid(j, "argtab", ws.Macro.ARGTAB, ws.Macro.ARGTAB.RowCount());
  Text(j, "expanded", ws.Macro.Expanded);
  j.Key("expandedSources").Open('[');
  for (std::int32_t line : ws.Macro.SourceLine) j.Comma().Num(line + 1);
  j.Close(']');
}

/// What the page was last handed of each big product, and whether it is all ASCII. A product a
/// pass left as it was (pass 2 keeps pass 1's locations and intermediate text) crosses as null,
/// and the page keeps the one it has: no copy and no conversion for it.
struct HandedProduct {
  std::string data;
  bool ascii = false;
};

std::map<std::string, HandedProduct, std::less<>>& Handed() {
  static auto* handed = new std::map<std::string, HandedProduct, std::less<>>;  // lives as long as the worker
  return *handed;
}

/// Bytes copied out of the core's memory into an array of their own, which the worker hands on to
/// the page without copying again.
val Bytes(std::string_view bytes) {
  return val(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data())))
      .call<val>("slice");
}

/// Whether data differs from what the page was last handed under key; when it does, it is kept as
/// the page's from now on.
bool Changed(std::string_view key, std::string& data, bool ascii) {
  auto [at, added] = Handed().try_emplace(std::string(key));
  if (!added && at->second.data == data) return false;
  at->second.data.swap(data);
  at->second.ascii = ascii;
  return true;
}

/// Whether the lines of buffer joined by LF are text, read line by line: no text is made.
bool SameLines(const TextBuffer& buffer, std::string_view text) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < buffer.Count(); ++i) {
    if (i != 0) {
      if (at >= text.size() || text[at] != '\n') return false;
      ++at;
    }
    const std::string_view line = buffer.FullLine(i);
    if (text.substr(at, line.size()) != line) return false;
    at += line.size();
  }
  return at == text.size();
}

/// A buffer as one text in UTF-8, its lines joined by LF, as bytes (null: the page has it): a box
/// shows it whole, and the page decodes it in one step, where a string made here would be
/// copied and scanned again on its way out of the core. A buffer the same as the ASCII text the
/// page has is known so without making its text.
val TextValue(std::string_view key, const TextBuffer& buffer) {
  const auto kept = Handed().find(key);
  if (kept != Handed().end() && kept->second.ascii && SameLines(buffer, kept->second.data)) return val::null();
  std::string text = buffer.Text("\n");
  const bool ascii = IsAscii(text);
  if (!ascii) text = Cp949ToUtf8Lenient(text);
  if (!Changed(key, text, ascii)) return val::null();
  return Bytes(Handed().find(key)->second.data);
}

/// Numbers, one for each line, as an Int32Array the worker hands on without copying.
val Int32s(const std::vector<std::int32_t>& numbers) {
  return val(emscripten::typed_memory_view(numbers.size(), numbers.data())).call<val>("slice");
}

/// The UTF-16 units a UTF-8 text takes in the page's strings.
std::int32_t Utf16Length(std::string_view utf8) {
  std::int32_t units = 0;
  for (const char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if ((u & 0xC0) != 0x80) ++units;  // a character begins
    if (u >= 0xF0) ++units;           // beyond the first plane: a surrogate pair
  }
  return units;
}

/// A big grid in compact form (null: the page has it): {titles, columns, cells, ends}, every cell
/// of the rows that hold anything one after another as UTF-8 bytes, and the end of each cell in
/// the decoded text. A table of a hundred thousand names crosses as two arrays instead of
/// hundreds of thousands of small strings.
val CompactGrid(std::string_view key, const TextTable& table, int rows) {
  std::string cells;
  std::vector<std::int32_t> ends;
  std::int32_t end = 0;
  std::string utf8;
  for (int r = 1; r < rows; ++r) {
    bool any = false;
    for (int c = 0; c < table.Columns(); ++c) any = any || !table.Cell(c, r).empty();
    if (!any) continue;
    for (int c = 0; c < table.Columns(); ++c) {
      const std::string_view cell = table.Cell(c, r);
      if (IsAscii(cell)) {
        cells.append(cell);
        end += static_cast<std::int32_t>(cell.size());
      } else {
        utf8 = Cp949ToUtf8Lenient(cell);
        cells.append(utf8);
        end += Utf16Length(utf8);
      }
      ends.push_back(end);
    }
  }
  // the cells and their ends decide together whether the page has this grid already
  const std::size_t cellBytes = cells.size();
  cells.append(reinterpret_cast<const char*>(ends.data()), ends.size() * sizeof(std::int32_t));
  if (!Changed(key, cells, false)) return val::null();
  val grid = val::object();
  val titles = val::array();
  for (int c = 0; c < table.Columns(); ++c) {
    const std::string_view title = table.Cell(c, 0);
    titles.call<void>("push", val(IsAscii(title) ? std::string(title) : Cp949ToUtf8Lenient(title)));
  }
  grid.set("titles", titles);
  grid.set("columns", table.Columns());
  grid.set("cells", Bytes(std::string_view(Handed().find(key)->second.data).substr(0, cellBytes)));
  grid.set("ends", Int32s(ends));
  return grid;
}

/// Every product of the workspace after a pass, with the errors and their source lines: the small
/// ones as one JSON text ("json"), the tables of names as compact grids, the big texts as bytes
/// and the listing's links beside them. The monitoring log, the longest of them (several lines a
/// statement), is not among them: the page asks for it (Monitor) once it has shown the others.
val Products(const Workspace& ws, int pass, const ConversionError* stopped) {
  Json j;
  j.Open('{').Key("pass").Num(pass).Key("pass1Ok").Bool(ws.Pass1Ok).Key("errorCount").Num(ws.ErrorCount);
  j.Key("programLength").Str(ws.ProgLength);
  // Each error of the statement records, with the message log's line that reports it (the
  // record names it) and that line's text.
  j.Key("errors").Open('[');
  for (const RecordedError& e : ws.Records.errors) {
    const bool logged = e.logLine >= 0 && static_cast<std::size_t>(e.logLine) < ws.MessageWindow.Count();
    j.Open('{').Key("message").Num(logged ? e.logLine : -1).Key("line").Num(e.line);
    j.Key("text").Str(logged ? ws.MessageWindow.FullLine(static_cast<std::size_t>(e.logLine)) : std::string_view())
        .Close('}');
  }
  if (stopped)
    j.Open('{').Key("message").Num(-1).Key("line").Num(stopped->Line()).Key("text").Str(stopped->what()).Close('}');
  j.Close(']');
  j.Key("boxes").Open('[');
  for (const auto& [title, text] : ThePlatform().shown) j.Open('[').Comma().Str(title).Comma().Str(text).Close(']');
  j.Close(']');
  Grid(j, "modifications", ws.MRtab, ws.ModCount);
  Layout(j, ws);
  MacroProducts(j, ws);
  Lines(j, "messages", ws.MessageWindow);
  j.Close('}');
  // For each listing line, the source line it lists and the address of its object code (-1: none),
  // from the statement records: the listing's links to the source and the machine's breakpoints.
  std::vector<std::int32_t> sourceOf(ws.ListWindow.Count(), 0), addressOf(ws.ListWindow.Count(), -1);
  for (const StatementRecord& r : ws.Records.statements) {
    if (r.listingLine < 0 || static_cast<std::size_t>(r.listingLine) >= sourceOf.size()) continue;
    sourceOf[static_cast<std::size_t>(r.listingLine)] = static_cast<std::int32_t>(r.line);
    if (r.HasObjectCode() && r.address >= 0)
      addressOf[static_cast<std::size_t>(r.listingLine)] = static_cast<std::int32_t>(r.address);
  }
  val products = val::object();
  products.set("json", j.Take());
  // the tables of names: pass 2 leaves them as they were unless BASE gives register B its value
  products.set("symbols", CompactGrid("symbols", ws.SYMtab, ws.SymCount));
  products.set("literals", CompactGrid("literals", ws.LTtab, ws.LitCount));
  products.set("locations", TextValue("locations", ws.LocSpace));
  products.set("intermediate", TextValue("intermediate", ws.InterWindow));
  products.set("listing", TextValue("listing", ws.ListWindow));
  products.set("object", TextValue("object", ws.ObjectWindow));
  products.set("listingSources", Int32s(sourceOf));
  products.set("listingAddresses", Int32s(addressOf));
  return products;
}

/// The monitoring log of the last pass, as a product of its own ({json, monitor}).
val Monitor() {
  val products = val::object();
  products.set("json", std::string("{}"));
  products.set("monitor", TextValue("monitor", TheWorkspace().Memo2));
  return products;
}

template <typename Pass>
val RunPass(int pass, Pass run) {
  Workspace& ws = TheWorkspace();
  ThePlatform().shown.clear();
  try {
    run(ws);
  } catch (const ConversionError& e) {
    return Products(ws, pass, &e);
  }
  return Products(ws, pass, nullptr);
}

/// Whether two bytes are a code of the code page's layout: the only pairs its decoder is given
/// (see Cp949Encoder).
bool InCp949Layout(unsigned lead, unsigned trail) {
  if (lead < 0x81 || lead > 0xFE || trail > 0xFE) return false;
  if (lead <= 0xC6 && (trail <= 0x5A || (trail >= 0x61 && trail <= 0x7A) || trail >= 0x81)) return trail >= 0x41;
  return trail >= 0xA1;
}

/// Bytes of a table file as text: code page 949 where they are, U+FFFD for a byte that begins no
/// character of it. A table file may hold any bytes, so each character is decoded by itself and
/// the decoder is only given codes of the layout.
std::string ShownCp949(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    std::string character;
    if (i + 1 < bytes.size() && InCp949Layout(b, static_cast<unsigned char>(bytes[i + 1]))) {
      try {
        character = Cp949ToUtf8Lenient(bytes.substr(i, 2));
      } catch (const std::exception&) {
        character.clear();
      }
    }
    if (character.empty() || FirstInvalidUtf8(character) != std::string_view::npos) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out += character;
      i += 2;
    }
  }
  return out;
}

/// The operation table as the main page's grid: the titles and the rows that hold anything. Its
/// cells come from a table file, which may hold any bytes.
std::string OpTableJson(const Workspace& ws) {
  Json j;
  j.Open('{').Key("optable").Open('{').Key("titles").Open('[');
  for (int c = 0; c < ws.OPtab.Columns(); ++c) j.Comma().Str(ws.OPtab.Cell(c, 0));
  j.Close(']').Key("rows").Open('[');
  for (int r = 1; r < ws.OpTabRows; ++r) {
    bool any = false;
    for (int c = 0; c < ws.OPtab.Columns(); ++c) any = any || !ws.OPtab.Cell(c, r).empty();
    if (!any) continue;
    j.Open('[');
    for (int c = 0; c < ws.OPtab.Columns(); ++c) j.Comma().Utf8(ShownCp949(ws.OPtab.Cell(c, r)));
    j.Close(']');
  }
  return j.Close(']').Close('}').Close('}').Take();
}

// ---- the page's calls: files ----------------------------------------------------------------

const char* EncodingName(SourceEncoding e) {
  return e == SourceEncoding::Cp949 ? "cp949" : e == SourceEncoding::Utf8 ? "utf8" : "utf8bom";
}

SourceEncoding EncodingOf(const std::string& name) {
  return name == "cp949" ? SourceEncoding::Cp949 : name == "utf8" ? SourceEncoding::Utf8 : SourceEncoding::Utf8WithBom;
}

/// A file's bytes read by the core's one source reader: {ok, encoding, lineBreak, text} or
/// {ok: false, problem}. lineBreak tells how the file ends its lines ("crlf" or "lf"), so that a
/// save gives its bytes back.
std::string DecodeSource(std::string bytes) {
  const bool hasLf = bytes.find('\n') != std::string::npos;
  const bool crlf = !hasLf || bytes.find("\r\n") != std::string::npos;
  SourceFile file;
  FileProblem problem;
  Json j;
  j.Open('{');
  bool decoded = false;
  try {
    decoded = DecodeSourceBytes(std::move(bytes), file, problem);
  } catch (const std::exception&) {
    // musl's decoder on bytes outside the code page's layout (see Cp949Encoder): no text
    problem = {Txt::FileNotText, ""};
  }
  if (!decoded) {
    j.Key("ok").Bool(false).Key("problem").Str(std::string(problem.what) + "(" + problem.detail + ")");
    return j.Close('}').Take();
  }
  j.Key("ok").Bool(true).Key("encoding").Utf8(EncodingName(file.encoding));
  j.Key("lineBreak").Utf8(crlf ? "crlf" : "lf").Key("text").Utf8(SourceToUtf8(file));
  return j.Close('}').Take();
}

/// The editor's text (LF line ends) as the file's bytes: {ok, bytes} or {ok: false, problem}. A
/// character the encoding cannot hold stops the save; nothing is replaced.
val EncodeSourceText(std::string utf8, std::string encoding, std::string lineBreak) {
  std::string bytes;
  Unencodable bad;
  val result = val::object();
  bool encoded = false;
  if (EncodingOf(encoding) == SourceEncoding::Cp949) {
    // EncodeSource's rule (every LF a CR LF, nothing else changed) with the encoder above
    std::string crlf;
    crlf.reserve(utf8.size() + utf8.size() / 16);
    for (char c : utf8) crlf.append(c == '\n' ? "\r\n" : std::string_view(&c, 1));
    std::size_t at = 0;
    encoded = TheEncoder().Encode(crlf, bytes, at);
    if (!encoded) bad = {PositionOf(crlf, at).line, CodePointAt(crlf, at)};
  } else {
    encoded = EncodeSource(utf8, EncodingOf(encoding), bytes, bad);
  }
  if (!encoded) {
    result.set("ok", false);
    result.set("problem", Cp949ToUtf8Lenient(std::string(Txt::CharNotInCodePage) + DescribeUnencodable(bad)));
    return result;
  }
  if (lineBreak == "lf") {
    std::string lf;
    lf.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
      if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) lf += bytes[i];
    bytes.swap(lf);
  }
  result.set("ok", true);
  result.set("bytes", Bytes(bytes));
  return result;
}

/// The operation table: a .tab file's bytes, or the built-in one for none. Returns the grid.
std::string LoadOpTable(std::string image) {
  Workspace& ws = TheWorkspace();
  InitOpTabHeader(ws);
  DecodeOpTable(image.empty() ? BuiltinOpTable() : std::string_view(image), ws.OPtab);
  return OpTableJson(ws);
}

// ---- the page's calls: the passes -----------------------------------------------------------

/// Pass 1, or the macro step (pass 0) alone, over the editor's text (UTF-8; the page hands it as
/// bytes, which cross without a conversion). A character the code page cannot hold is reported as
/// an error of its line, as the window does, and no pass runs.
val SourcePass(std::string utf8, int pass, void (*run)(Workspace&)) {
  Workspace& ws = TheWorkspace();
  std::string cp949;
  std::size_t bad = 0;
  // ASCII reads the same in both: most sources need no encoder
  const bool ascii = IsAscii(utf8);
  if (ascii) cp949.swap(utf8);
  if (!ascii && !TheEncoder().Encode(utf8, cp949, bad)) {
    const TextPosition at = PositionOf(utf8, bad);
    Unencodable u{at.line, CodePointAt(utf8, bad)};
    Json j;
    j.Open('{').Key("pass").Num(pass).Key("pass1Ok").Bool(false).Key("unencodable").Open('{');
    j.Key("line").Num(static_cast<long long>(at.line));
    j.Key("text").Str(std::string(Txt::CharNotInCodePage) + DescribeUnencodable(u)).Close('}').Close('}');
    val products = val::object();
    products.set("json", j.Take());
    return products;
  }
  // Pass 1 reads the editor's lines; a last line ending the text adds no empty line in the window.
  ws.EditWindow.SetText(cp949);
  ws.Monitoring = true;
  return RunPass(pass, run);
}

val Pass1(std::string utf8) { return SourcePass(std::move(utf8), 1, AssemblePass1); }
val Macros(std::string utf8) { return SourcePass(std::move(utf8), 0, AssembleMacros); }

val Pass2() { return RunPass(2, AssemblePass2); }

// ---- the page's calls: the intermediate text, edited between the passes -------------------

/// UTF-8 as code page 949 for the workspace: a character the code page cannot hold is carried
/// (kCarriedMark and its own UTF-8 bytes), as the window keeps an edited box's text.
std::string Cp949Carrying(std::string_view utf8) {
  std::string out, piece;
  std::size_t bad = 0;
  while (!TheEncoder().Encode(utf8, piece, bad)) {
    out += piece;
    const auto lead = static_cast<unsigned char>(utf8[bad]);
    const std::size_t length = std::min(utf8.size() - bad, std::size_t{lead >= 0xF0 ? 4u : lead >= 0xE0 ? 3u : 2u});
    out += kCarriedMark;
    out.append(utf8.substr(bad, length));
    utf8.remove_prefix(bad + length);
  }
  return out + piece;
}

/// UTF-8 as code page 949 for the operation table: a character the code page cannot hold (in an
/// effect of a UTF-8 table file, say) becomes "?". The table's cells are bytes of a file, never
/// carried characters.
std::string Cp949OrQuestionMark(std::string_view utf8) {
  std::string out, piece;
  std::size_t bad = 0;
  while (!TheEncoder().Encode(utf8, piece, bad)) {
    out += piece;
    out += '?';
    const auto lead = static_cast<unsigned char>(utf8[bad]);
    utf8.remove_prefix(bad + std::min(utf8.size() - bad, std::size_t{lead >= 0xF0 ? 4u : lead >= 0xE0 ? 3u : 2u}));
  }
  return out + piece;
}

/// The location column and the intermediate text as the user left them (UTF-8, lines joined by
/// LF, as bytes): pass 2 reads them from the workspace, as it reads the window's boxes.
void SetIntermediate(std::string locationsUtf8, std::string intermediateUtf8) {
  Workspace& ws = TheWorkspace();
  ws.LocSpace.SetText(Cp949Carrying(locationsUtf8));
  ws.InterWindow.SetText(Cp949Carrying(intermediateUtf8));
}

// ---- the page's calls: the operation-table editor -------------------------------------------

/// Whether the cells of a table file are UTF-8: every cell valid UTF-8 but for a character cut
/// at the end of its field, and at least one byte outside ASCII. Anything else is code page 949.
bool CellsAreUtf8(const TextTable& cells) {
  bool wide = false;
  for (int row = 1; row <= OpRecordCount; ++row) {
    for (int col = 0; col < 5; ++col) {
      std::string_view cell = cells.Cell(col, row);
      if (IsAscii(cell)) continue;
      wide = true;
      // a character the field's width cut: at most three bytes of one, at its end
      std::size_t end = cell.size();
      std::size_t back = 0;
      while (back < 3 && end > 0 && (static_cast<unsigned char>(cell[end - 1]) & 0xC0) == 0x80) --end, ++back;
      if (end > 0 && static_cast<unsigned char>(cell[end - 1]) >= 0xC0) {
        const auto lead = static_cast<unsigned char>(cell[end - 1]);
        const std::size_t need = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
        if (back < need) cell = cell.substr(0, end - 1);
      }
      if (FirstInvalidUtf8(cell) != std::string_view::npos) return false;
    }
  }
  return wide;
}

/// A cell of the file in the page's UTF-8: a cut character at the end of a field shows as U+FFFD.
std::string CellText(std::string_view cell, bool utf8) {
  if (!utf8) return ShownCp949(cell);
  const std::size_t bad = FirstInvalidUtf8(cell);
  if (bad == std::string_view::npos) return std::string(cell);
  return std::string(cell.substr(0, bad)) + "\xEF\xBF\xBD";
}

/// The built-in table as the bytes of its file.
val BuiltinOpTableFile() { return Bytes(std::string(BuiltinOpTable())); }

/// A table file's bytes as the editor's grid: {encoding, rows, size}, rows 1 to 99 of five cells
/// each in UTF-8. A file of another size than 3960 bytes is read as far as it goes; size tells the
/// page to say so.
std::string ReadOpTableFile(std::string image) {
  TextTable cells(5);
  DecodeOpTable(image, cells);
  const bool utf8 = CellsAreUtf8(cells);
  Json j;
  j.Open('{').Key("encoding").Utf8(utf8 ? "utf8" : "cp949");
  j.Key("size").Num(static_cast<long long>(image.size())).Key("rows").Open('[');
  for (int row = 1; row <= OpRecordCount; ++row) {
    j.Open('[');
    for (int col = 0; col < 5; ++col) j.Comma().Utf8(CellText(cells.Cell(col, row), utf8));
    j.Close(']');
  }
  return j.Close(']').Close('}').Take();
}

/// What is wrong with a row of the editor, in UTF-8, for the page to tell with the row's number.
struct RowProblem {
  int row;
  std::string text;
};

std::string Utf8Text(Txt::Text text) { return Cp949ToUtf8Lenient(std::string_view(text)); }

/// The table file the editor's cells were read from (its bytes, or none), to tell the rows the
/// user left as they were: such a row keeps its record's bytes, whatever they hold.
class OriginalTable {
 public:
  OriginalTable(std::string image, bool utf8) : image_(std::move(image)), utf8_(utf8) {
    DecodeOpTable(image_, raw_);
    fresh_ = EncodeOpTable(raw_);
  }
  /// Whether the five texts of the editor's row are those the file gives for it.
  bool Unchanged(const std::string (&cells)[5], int row) const {
    for (int col = 0; col < 5; ++col)
      if (cells[col] != CellText(raw_.Cell(col, row), utf8_)) return false;
    return true;
  }
  /// The record of a row, as the file holds it (a record cut short by the file's end: as written).
  std::string_view Record(int row) const {
    const std::size_t begin = static_cast<std::size_t>(row - 1) * OpRecordSize;
    return std::string_view(image_.size() >= begin + OpRecordSize ? image_ : fresh_).substr(begin, OpRecordSize);
  }
  /// A cell of a row for the workspace, in code page 949 (a character cut by its field dropped).
  std::string Cp949Cell(int col, int row) const {
    const std::string& cell = raw_.Cell(col, row);
    return utf8_ ? Cp949OrQuestionMark(std::string_view(cell).substr(0, FirstInvalidUtf8(cell))) : cell;
  }
  /// The bytes past the last record.
  std::string_view Rest() const {
    return image_.size() > static_cast<std::size_t>(OpFileSize) ? std::string_view(image_).substr(OpFileSize) : "";
  }

 private:
  std::string image_, fresh_;
  bool utf8_;
  TextTable raw_{5};
};

/// The editor's rows (an array of arrays of five texts) as cells in the file's encoding, each
/// checked against its field's width; a character the encoding cannot hold, a control character
/// or a cell too wide is a problem of its row. A row left as the original file gives it is not
/// checked and stays empty here: unchanged[row] tells. forPasses adds what the passes need of
/// every row in use: a mnemonic, an opcode of two hexadecimal digits or "--", and for an operation
/// with an opcode a format of "1", "2" or one beginning with "3".
TextTable CellsOf(const val& rows, bool cp949, bool forPasses, const OriginalTable& original,
                  std::vector<bool>& unchanged, std::vector<RowProblem>& problems) {
  static constexpr Txt::Text kColumnNames[5] = {Txt::OpTitleMnemonic, Txt::OpTitleOperands, Txt::OpTitleFormat,
                                                Txt::OpTitleOpcode, Txt::OpTitleEffect};
  TextTable cells(5);
  unchanged.assign(OpRecordCount + 1, false);
  const int count = rows["length"].as<int>();
  for (int row = 1; row <= OpRecordCount; ++row) {
    std::string shown[5];
    if (row <= count) {
      const val cellsOfRow = rows[row - 1];
      for (int col = 0; col < 5; ++col)
        if (cellsOfRow[col].isString()) shown[col] = cellsOfRow[col].as<std::string>();
    }
    const bool any = std::any_of(std::begin(shown), std::end(shown), [](const std::string& c) { return !c.empty(); });
    if (forPasses && any) {
      const std::string& format = shown[2];
      const std::string& opcode = shown[3];
      const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
      if (shown[0].empty()) problems.push_back({row, Utf8Text(Txt::OpRowNoMnemonic)});
      if (opcode != "--" && !(format == "1" || format == "2" || (!format.empty() && format[0] == '3')))
        problems.push_back({row, Utf8Text(Txt::OpRowBadFormat) + format});
      if (!(opcode == "--" || (opcode.size() == 2 && hex(opcode[0]) && hex(opcode[1]))))
        problems.push_back({row, Utf8Text(Txt::OpRowBadOpcode) + opcode});
    }
    if (original.Unchanged(shown, row)) {
      unchanged[static_cast<std::size_t>(row)] = true;
      continue;
    }
    for (int col = 0; col < 5; ++col) {
      const std::string& utf8 = shown[col];
      const std::string column = Utf8Text(kColumnNames[col]) + " : ";
      if (std::any_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
        problems.push_back({row, column + Utf8Text(Txt::OpCellControl)});
        continue;
      }
      std::string bytes = utf8;
      std::size_t bad = 0;
      if (cp949 && !TheEncoder().Encode(utf8, bytes, bad)) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(CodePointAt(utf8, bad)));
        problems.push_back({row, column + Utf8Text(Txt::CharNotEncodable) + code});
        continue;
      }
      const auto width = static_cast<std::size_t>(kOpFields[col].width);
      if (bytes.size() > width)
        problems.push_back({row, column + utf8 + Utf8Text(Txt::OpCellTooWide) + std::to_string(width)});
      cells.SetCell(col, row, bytes);
    }
  }
  return cells;
}

val ProblemsValue(const std::vector<RowProblem>& problems) {
  Json j;
  j.Open('[');
  for (const RowProblem& p : problems) j.Open('{').Key("row").Num(p.row).Key("text").Utf8(p.text).Close('}');
  return val::global("JSON").call<val>("parse", j.Close(']').Take());
}

/// The editor's rows as a table file in the given encoding ("cp949" or "utf8"): {ok, bytes} or
/// {ok: false, problems: [{row, text}]}. Always 99 records; a row the user left as the original
/// file (its bytes, or none) gives it keeps that file's record, and the bytes past the last record
/// stay: a table file opened and saved comes back byte for byte.
val WriteOpTableFile(val rows, std::string encoding, std::string originalImage) {
  const OriginalTable original(std::move(originalImage), encoding == "utf8");
  std::vector<bool> unchanged;
  std::vector<RowProblem> problems;
  const TextTable cells = CellsOf(rows, encoding == "cp949", false, original, unchanged, problems);
  val result = val::object();
  result.set("ok", problems.empty());
  if (!problems.empty()) {
    result.set("problems", ProblemsValue(problems));
    return result;
  }
  const std::string fresh = EncodeOpTable(cells);
  std::string bytes;
  bytes.reserve(OpFileSize);
  for (int row = 1; row <= OpRecordCount; ++row)
    bytes.append(unchanged[static_cast<std::size_t>(row)]
                     ? original.Record(row)
                     : std::string_view(fresh).substr(static_cast<std::size_t>(row - 1) * OpRecordSize, OpRecordSize));
  bytes.append(original.Rest());
  result.set("bytes", Bytes(bytes));
  return result;
}

/// The editor's rows as the operation table of the passes, checked as a table in use must be:
/// {ok, optable} with the grid of the main page, or {ok: false, problems}; the table in use stays
/// as it was when a row is refused.
val UseOpTable(val rows, std::string encoding, std::string originalImage) {
  const bool utf8 = encoding == "utf8";
  const OriginalTable original(std::move(originalImage), utf8);
  std::vector<bool> unchanged;
  std::vector<RowProblem> problems;
  const TextTable cells = CellsOf(rows, !utf8, true, original, unchanged, problems);
  val result = val::object();
  result.set("ok", problems.empty());
  if (!problems.empty()) {
    result.set("problems", ProblemsValue(problems));
    return result;
  }
  Workspace& ws = TheWorkspace();
  InitOpTabHeader(ws);
  for (int row = 1; row <= OpRecordCount; ++row)
    for (int col = 0; col < 5; ++col) {
      // the workspace holds code page 949: a UTF-8 file's cells are converted
      const std::string& cell = cells.Cell(col, row);
      ws.OPtab.SetCell(col, row, unchanged[static_cast<std::size_t>(row)] ? original.Cp949Cell(col, row)
                                 : utf8                                  ? Cp949OrQuestionMark(cell)
                                                                         : cell);
    }
  result.set("optable", val::global("JSON").call<val>("parse", OpTableJson(ws))["optable"]);
  return result;
}

// ---- the machine ----------------------------------------------------------------------------

/// Devices held in memory: an input is what the page typed or loaded, an output is kept for the
/// page to show and download.
class PageDevices : public Devices {
 public:
  bool Test(std::uint8_t) override { return true; }
  bool Read(std::uint8_t device, std::uint8_t& byte, std::string&) override {
    Device& d = devices_[device];
    d.used = true;
    byte = d.position < d.input.size() ? static_cast<std::uint8_t>(d.input[d.position++]) : 0;
    return true;
  }
  bool Write(std::uint8_t device, std::uint8_t byte, std::string&) override {
    Device& d = devices_[device];
    d.used = true;
    d.output += static_cast<char>(byte);
    return true;
  }
  void SetInput(std::uint8_t device, std::string bytes) {
    devices_[device].input = std::move(bytes);
    devices_[device].position = 0;
  }
  /// A new run reads its inputs from the start and writes fresh outputs.
  void Rewind() {
    for (auto& [number, d] : devices_) {
      d.position = 0;
      d.output.clear();
      d.used = !d.input.empty();
    }
  }
  std::string Output(std::uint8_t device) { return devices_[device].output; }
  void Describe(Json& j) const {
    j.Key("devices").Open('[');
    for (const auto& [number, d] : devices_) {
      if (!d.used && d.input.empty()) continue;
      j.Open('{').Key("device").Utf8(DeviceName(number)).Key("inputSize").Num(static_cast<long long>(d.input.size()));
      j.Key("read").Num(static_cast<long long>(d.position)).Key("written").Str(d.output).Close('}');
    }
    j.Close(']');
  }

 private:
  struct Device {
    std::string input, output;
    std::size_t position = 0;
    bool used = false;
  };
  std::map<std::uint8_t, Device> devices_;
};

struct MachineState {
  PageDevices devices;
  Machine machine{devices};
  bool loaded = false;
  std::uint32_t entry = 0;
  StopReason last{StopKind::StepLimit, ""};
};

MachineState& TheMachine() {
  static auto* state = new MachineState;  // lives as long as the worker
  return *state;
}

std::string MachineJson(const std::string& message, const char* stop) {
  MachineState& m = TheMachine();
  const Registers& r = m.machine.Regs();
  Json j;
  j.Open('{').Key("loaded").Bool(m.loaded).Key("message").Str(message).Key("stop").Utf8(stop);
  j.Key("executed").Num(static_cast<long long>(m.machine.Executed()));
  j.Key("registers").Open('[');
  const std::pair<const char*, std::uint32_t> regs[] = {{"A", r.A}, {"X", r.X}, {"L", r.L}, {"B", r.B},
                                                         {"S", r.S}, {"T", r.T}, {"PC", r.PC}, {"SW", r.SW}};
  for (const auto& [name, value] : regs)
    j.Open('{').Key("name").Utf8(name).Key("hex").Utf8(Hex(value & 0xFFFFFF, 6)).Key("decimal").Utf8(SignedDecimal(value)).Close('}');
  j.Open('{').Key("name").Utf8("F").Key("hex").Utf8(Hex(static_cast<std::uint32_t>(r.F >> 24), 6) + Hex(static_cast<std::uint32_t>(r.F & 0xFFFFFF), 6));
  j.Key("decimal").Utf8(FloatText(r.F)).Close('}');
  j.Close(']').Key("cc").Utf8(std::string(1, m.machine.ConditionCode()));
  const DecodedInstruction next = Disassemble(m.machine, r.PC);
  j.Key("next").Utf8(Hex(next.address, 6) + "  " + next.bytes + "  " + next.text);
  m.devices.Describe(j);
  return j.Close('}').Take();
}

/// Loads the object program pass 2 left (linking loader, relocation) and resets the machine, as
/// the window's "초기화" does: the program may have written over itself, so a reset loads it again,
/// and the breakpoints go with the old load.
std::string MachineLoad() {
  MachineState& m = TheMachine();
  Workspace& ws = TheWorkspace();
  m.machine.ClearMemory();
  m.machine.ClearBreakpoints();
  m.devices.Rewind();
  m.loaded = false;
  if (ws.ObjectWindow.Count() == 0 || ws.ErrorCount != 0) return MachineJson(std::string(Txt::MachineNoProgram), "none");
  LoadedProgram program;
  std::vector<LoadError> errors;
  const std::vector<ObjectFile> files{{"", ws.ObjectWindow.Text("\n")}};
  if (!LoadObjectFiles(files, std::nullopt, {m.machine.Memory(), Machine::kMemorySize}, program, errors)) {
    std::string all;
    for (const LoadError& e : errors) all += FormatLoadError(e) + "\n";
    return MachineJson(all, "error");
  }
  m.loaded = true;
  m.entry = program.entry;
  m.machine.Reset(program.entry);
  return MachineJson(std::string(Txt::MachineLoaded) + Hex(program.entry, 6), "none");
}

/// Runs at most steps instructions; the page calls it in slices so a Stop comes through.
std::string MachineRun(double steps) {
  MachineState& m = TheMachine();
  if (!m.loaded) return MachineJson(std::string(Txt::MachineNoProgram), "none");
  const StopReason stop = m.machine.Run(static_cast<std::uint64_t>(steps));
  const char* kind = stop.kind == StopKind::Ended        ? "ended"
                     : stop.kind == StopKind::StepLimit  ? "slice"
                     : stop.kind == StopKind::Breakpoint ? "breakpoint"
                                                         : "error";
  return MachineJson(stop.message, kind);
}

std::string MachineState_() { return MachineJson("", "none"); }

void SetBreakpoint(double address, bool on) {
  TheMachine().machine.SetBreakpoint(static_cast<std::uint32_t>(address), on);
}

void SetDeviceInput(std::string device, std::string bytes) {
  TheMachine().devices.SetInput(static_cast<std::uint8_t>(HexValue(device)), std::move(bytes));
}

val DeviceOutput(std::string device) { return Bytes(TheMachine().devices.Output(static_cast<std::uint8_t>(HexValue(device)))); }

/// count bytes of memory from address, as one text of hex pairs (JSON).
std::string MachineMemory(double address, double count) {
  MachineState& m = TheMachine();
  std::string hex;
  const auto from = static_cast<std::uint32_t>(address);
  for (std::uint32_t a = from; a < from + static_cast<std::uint32_t>(count) && a < Machine::kMemorySize; ++a)
    hex += Hex(m.machine.Memory()[a], 2);
  Json j;
  return j.Utf8(hex).Take();
}

/// The language of the core's messages and titles from here on: "ko" or "en"; false for another.
bool SetLanguage(const std::string& code) {
  const auto language = Txt::LanguageNamed(code);
  if (language) Txt::SetLanguage(*language);
  return language.has_value();
}

}  // namespace

EMSCRIPTEN_BINDINGS(sicxe) {
  emscripten::function("setLanguage", &SetLanguage);
  emscripten::function("decodeSource", &DecodeSource);
  emscripten::function("encodeSource", &EncodeSourceText);
  emscripten::function("loadOpTable", &LoadOpTable);
  emscripten::function("macros", &Macros);
  emscripten::function("pass1", &Pass1);
  emscripten::function("pass2", &Pass2);
  emscripten::function("setIntermediate", &SetIntermediate);
  emscripten::function("builtinOpTableFile", &BuiltinOpTableFile);
  emscripten::function("readOpTableFile", &ReadOpTableFile);
  emscripten::function("writeOpTableFile", &WriteOpTableFile);
  emscripten::function("useOpTable", &UseOpTable);
  emscripten::function("monitor", &Monitor);
  emscripten::function("machineLoad", &MachineLoad);
  emscripten::function("machineRun", &MachineRun);
  emscripten::function("machineState", &MachineState_);
  emscripten::function("setBreakpoint", &SetBreakpoint);
  emscripten::function("setDeviceInput", &SetDeviceInput);
  emscripten::function("deviceOutput", &DeviceOutput);
  emscripten::function("machineMemory", &MachineMemory);
}
