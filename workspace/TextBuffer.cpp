#include "TextBuffer.h"

#include <algorithm>
#include <cstring>

#include "HugePages.h"

void TextBuffer::AppendJoined(std::initializer_list<std::string_view> pieces) {
  starts_.push_back(data_.size());
  for (const std::string_view piece : pieces) data_.append(piece);
}

void TextBuffer::DeleteLine(std::size_t i) {
  if (i >= starts_.size()) return;
  const std::size_t begin = starts_[i];
  const std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] : data_.size();
  const std::size_t removed = end - begin;
  data_.erase(begin, removed);
  starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(i));
  for (std::size_t k = i; k < starts_.size(); ++k) starts_[k] -= removed;
}

void TextBuffer::Clear() {
  data_.clear();
  starts_.clear();
}

void TextBuffer::SetText(std::string_view text) {
  Clear();
  // Each line ends at the nearer of the next LF and the next CR, both found by memchr; the next
  // LF is kept until the lines pass it, so that a text of CRs alone is still read once.
  const char* const base = text.data();
  const auto find = [&](char c, std::size_t from, std::size_t to) {
    if (from >= to) return to;  // also keeps an empty text's null data away from memchr
    const void* at = std::memchr(base + from, c, to - from);
    return at == nullptr ? to : static_cast<std::size_t>(static_cast<const char*>(at) - base);
  };
  std::size_t lines = 1;
  for (std::size_t at = find('\n', 0, text.size()); at < text.size(); at = find('\n', at + 1, text.size())) ++lines;
  Reserve(lines, text.size());
  std::size_t pos = 0;
  std::size_t nextLf = 0;
  while (pos < text.size()) {
    if (nextLf < pos) nextLf = pos;
    if (nextLf == pos) nextLf = find('\n', pos, text.size());
    const std::size_t end = find('\r', pos, nextLf);
    if (end == text.size()) {
      Append(text.substr(pos));
      return;
    }
    Append(text.substr(pos, end - pos));
    pos = end + 1;
    if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
  }
}

std::string TextBuffer::Text(std::string_view separator) const {
  if (starts_.empty()) return {};
  // sized once and filled in place: a log of a million lines is one allocation and its copies
  std::string out(data_.size() + (starts_.size() - 1) * separator.size(), '\0');
  char* at = out.data();
  for (std::size_t i = 0; i < starts_.size(); ++i) {
    if (i) at = std::copy(separator.begin(), separator.end(), at);
    const std::string_view line = FullLine(i);
    at = std::copy(line.begin(), line.end(), at);
  }
  return out;
}

void TextBuffer::Reserve(std::size_t lines, std::size_t bytes) {
  starts_.reserve(lines);
  data_.reserve(bytes);
  AdviseHugePages(starts_.data(), starts_.capacity() * sizeof(starts_[0]));
  AdviseHugePages(data_.data(), data_.capacity());
}
