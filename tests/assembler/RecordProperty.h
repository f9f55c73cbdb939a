#pragma once
#include <map>
#include <string>

#include "Workspace.h"

/// Checks every T record of a workspace after pass 2 against its listing: upper-case hex of even
/// length, the length byte matching, and each statement's code sitting at the statement's own
/// address. Returns the first fault found, or the empty text.
inline std::string TextRecordFault(const Workspace& ws) {
  auto isHex = [](const std::string& s) {
    for (char c : s)
      if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return true;
  };
  // The code each listed statement or literal holds, by its location.
  std::map<unsigned long, std::string> codeAt;
  for (std::size_t i = 0; i < ws.ListWindow.Count(); ++i) {
    const std::string line(ws.ListWindow.FullLine(i));
    const std::size_t tab = line.find('\t'), last = line.rfind('\t');
    const std::string loc = line.substr(0, tab), code = line.substr(last + 1);
    if (tab == std::string::npos || loc.empty() || code.empty() || !isHex(loc) || !isHex(code)) continue;
    codeAt[std::stoul(loc, nullptr, 16)] += code;
  }
  for (std::size_t i = 0; i < ws.ObjectWindow.Count(); ++i) {
    const std::string record(ws.ObjectWindow.FullLine(i));
    if (record.empty() || record[0] != 'T') continue;
    if (record.size() < 9 || !isHex(record.substr(1)) || record.size() % 2 == 0) return "not even hex: " + record;
    const std::string code = record.substr(9);
    if (std::stoul(record.substr(7, 2), nullptr, 16) * 2 != code.size()) return "length byte: " + record;
    unsigned long address = std::stoul(record.substr(1, 6), nullptr, 16);
    for (std::size_t at = 0; at < code.size();) {
      const auto it = codeAt.find(address);
      if (it == codeAt.end() || code.compare(at, it->second.size(), it->second) != 0)
        return "no statement's code at " + record.substr(1, 6) + "+" + std::to_string(at / 2) + ": " + record;
      at += it->second.size();
      address += it->second.size() / 2;
    }
  }
  return {};
}
