/*
 * Carries a source from file bytes to the text the program works on, and back. ReadSourceFile
 * bounds the size and passes the bytes to DecodeSourceBytes, which strips the byte order mark and
 * settles the encoding. That encoding, kept in SourceFile, steers SourceToCp949 and SourceToUtf8,
 * and EncodeSource needs the same value to write the file back in its old form.
 */
#include "SourceReader.h"

#include <cstdio>
#include <cstring>

#include "AtomicFile.h"
#include "Texts.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// "3번 라인 5번째 바이트: C9 A1": where a file stops being text, and the bytes found there.
std::string Where(std::string_view bytes, std::size_t offset) {
  const TextPosition pos = PositionOf(bytes, offset);
  std::string text = std::to_string(pos.line);
  text.append(Txt::LineWord).append(" ").append(std::to_string(pos.column)).append(Txt::ByteWord).append(":");
  for (std::size_t i = offset; i < bytes.size() && i < offset + 2; ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02X", static_cast<unsigned char>(bytes[i]));
    text += hex;
  }
  return text;
}

}  // namespace

bool DecodeSourceBytes(std::string bytes, SourceFile& out, FileProblem& problem) {
  const bool bom = bytes.compare(0, kBom.size(), kBom) == 0;
  if (bom) bytes.erase(0, kBom.size());
  const std::size_t nul = bytes.find('\0');
  std::size_t bad = std::string_view::npos;
  if (bom) {
    out.encoding = SourceEncoding::Utf8WithBom;
    bad = FirstInvalidUtf8(bytes);
  } else if (IsAscii(bytes)) {
    // ASCII reads the same in both encodings; choosing this one lets SourceToCp949 move the bytes
    // instead of converting them.
    out.encoding = SourceEncoding::Cp949;
  } else {
    // Korean code page 949 text is almost never valid UTF-8, while code page 949 reads almost any
    // UTF-8 as wrong Hangul: UTF-8 is asked first.
    const std::size_t utf8Bad = FirstInvalidUtf8(bytes);
    if (utf8Bad == std::string_view::npos) {
      out.encoding = SourceEncoding::Utf8;
    } else {
      out.encoding = SourceEncoding::Cp949;
      // When both readings fail, the later stop is kept: with UTF-8 failing at offset 40 and code
      // page 949 at 12, the problem names 40.
      bad = FirstInvalidCp949(bytes);
      // Neither: the reading that got further is the one the author most likely meant.
      if (bad != std::string_view::npos && utf8Bad > bad) bad = utf8Bad;
    }
  }
  // npos is the largest value of its type, so a NUL also wins when no bad byte was found, and an
  // absent NUL changes nothing.
  if (nul < bad) bad = nul;
  if (bad != std::string_view::npos) {
    problem = {Txt::FileNotText, Where(bytes, bad)};
    return false;
  }
  out.bytes = std::move(bytes);
  return true;
}

bool ReadSourceFile(const std::string& path, SourceFile& out, FileProblem& problem) {
  std::string bytes, reason;
  bool more = false;
  if (!ReadFilePrefix(path, MaxSourceBytes, bytes, more, reason)) {
    problem = {Txt::FileReadFailed, std::move(reason)};
    return false;
  }
  // The prefix must not be decoded: it could pass as a complete, shorter program.
  if (more) {
    problem = {Txt::FileTooLarge, std::string(Txt::SourceLimit)};
    return false;
  }
  return DecodeSourceBytes(std::move(bytes), out, problem);
}

bool SourceToCp949(SourceFile&& file, std::string& text, FileProblem&) {
  if (file.encoding == SourceEncoding::Cp949) {
    text = std::move(file.bytes);
    return true;
  }
  text = Utf8ToCp949Carrying(file.bytes);
  return true;
}

std::string SourceToUtf8(const SourceFile& file) {
  std::string text = file.encoding == SourceEncoding::Cp949 ? Cp949ToUtf8(file.bytes) : file.bytes;
  // CR LF and a lone CR become LF, in place.
  std::size_t to = 0;
  // The write position cannot overtake the read position, since a step reads at least the one byte
  // it writes. "a\r\nb\r" becomes "a\nb\n".
  for (std::size_t from = 0; from < text.size(); ++from) {
    if (text[from] == '\r') {
      text[to++] = '\n';
      if (from + 1 < text.size() && text[from + 1] == '\n') ++from;
    } else {
      text[to++] = text[from];
    }
  }
  text.resize(to);
  return text;
}

bool EncodeSource(std::string_view utf8, SourceEncoding encoding, std::string& bytes, Unencodable& bad) {
  std::string crlf;
  crlf.reserve(utf8.size() + utf8.size() / 16);
  if (encoding == SourceEncoding::Utf8WithBom) crlf.append(kBom);
  for (char c : utf8) {
    // The input must have LF line ends already; a CR LF would come out as CR CR LF.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  if (encoding != SourceEncoding::Cp949) {
    bytes = std::move(crlf);
    return true;
  }
  // This offset counts bytes of crlf, which is longer than utf8 by the added CRs, so both lookups
  // below must use crlf.
  std::size_t offset = 0;
  if (Utf8ToCp949(crlf, bytes, offset)) return true;
  bad = {PositionOf(crlf, offset).line, CodePointAt(crlf, offset)};
  return false;
}

std::string DescribeUnencodable(const Unencodable& bad) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X, ", static_cast<unsigned>(bad.codePoint));
  return std::string(code) + std::to_string(bad.line) + std::string(Txt::LineWord);
}
