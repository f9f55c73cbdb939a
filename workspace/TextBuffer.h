#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

/// An ordered list of text lines numbered from 0: one of the workspace's eight buffers.
///
/// All lines live in one byte store with a table of start offsets, so a buffer of a million
/// short lines costs two growing arrays, not a heap block per line.
class TextBuffer {
 public:
  /// A line read back is cut to this many bytes.
  static constexpr std::size_t MaxLineRead = 4096;

  void Append(std::string_view line) {
    starts_.push_back(data_.size());
    data_.append(line);
  }
  /// Appends one line made of the pieces, one after another, with no text built in between.
  void AppendJoined(std::initializer_list<std::string_view> pieces);
  /// Line i, cut to its first 4096 bytes; the empty text past the last line.
  std::string_view Line(std::size_t i) const {
    const std::string_view line = FullLine(i);
    return line.size() > MaxLineRead ? line.substr(0, MaxLineRead) : line;
  }
  std::string ReadLine(std::size_t i) const { return std::string(Line(i)); }
  /// Line i whole, uncut (the editor's own view of its text).
  std::string_view FullLine(std::size_t i) const {
    if (i >= starts_.size()) return {};
    const std::size_t begin = starts_[i];
    const std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] : data_.size();
    return std::string_view(data_).substr(begin, end - begin);
  }
  /// Removes line i; nothing happens past the last line.
  void DeleteLine(std::size_t i);
  std::size_t Count() const { return starts_.size(); }
  void Clear();

  /// Replaces the buffer by the lines of a text; CR LF, a lone CR and a lone LF all end a line,
  /// and a line break at the very end opens no further line.
  void SetText(std::string_view text);
  /// The lines joined by the given separator, with no separator after the last.
  std::string Text(std::string_view separator = "\n") const;
  /// Total bytes of all lines.
  std::size_t ByteSize() const { return data_.size(); }
  void Reserve(std::size_t lines, std::size_t bytes);

 private:
  std::string data_;
  std::vector<std::uint64_t> starts_;
};
