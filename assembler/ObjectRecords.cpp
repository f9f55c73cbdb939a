/*
 * Formats the object program's records as fixed-column text and appends each as one line to
 * ObjectWindow. Addresses pass through RecordAddress and names through AppendName, which pad them
 * to six columns, while the D and R writers split long lists over several records. The records
 * stand in the order of the calls, so the caller decides their sequence.
 */
#include "ObjectRecords.h"

#include "HexText.h"
#include "Workspace.h"

std::string RecordAddress(std::string_view address) {
  std::string field;
  // Pads but does not cut: 1000 becomes 001000, while a text of six or more digits is kept whole.
  if (address.size() < 6) field.assign(6 - address.size(), '0');
  field.append(address);
  return field;
}

namespace {

constexpr std::size_t kDefinesPerRecord = 6;  // 12 columns each, columns 2 to 73
constexpr std::size_t kRefersPerRecord = 12;  // 6 columns each

// A name in the six columns every record gives it: cut to six, padded with spaces.
void AppendName(std::string& line, std::string_view name) {
  line.append(name.substr(0, kRecordNameColumns));
  if (name.size() < kRecordNameColumns) line.append(kRecordNameColumns - name.size(), ' ');
}

}  // namespace

void WriteHeaderRecord(Workspace& ws, std::string_view programName) {
  WriteHeaderRecord(ws, programName, ws.StartAddr, ws.ProgLength);
}

void WriteHeaderRecord(Workspace& ws, std::string_view name, std::string_view start, std::string_view length) {
  std::string line = "H";
  AppendName(line, name);
  line.append(RecordAddress(start)).append(RecordAddress(length));
  ws.ObjectWindow.Append(line);
}

void WriteTextRecord(Workspace& ws, std::string_view start, std::string_view code) {
  std::string line = "T";
  // Two hex digits make one byte, so 60 digits of code give a length of 30, written 1E.
  line.append(RecordAddress(start)).append(ToHexText(static_cast<std::int32_t>(code.size() / 2), 2)).append(code);
  ws.ObjectWindow.Append(line);
}

std::string ModRecordText(const Workspace& ws, int row) {
  std::string line = "M";
  line.append(RecordAddress(ws.MRtab.Cell(0, row))).append(ws.MRtab.Cell(1, row)).append(ws.MRtab.Cell(2, row));
  return line;
}

int WriteModRecords(Workspace& ws, int firstRow) {
  int row = firstRow;
  // An empty address ends the run, so one must follow the last filled row; calling again with the
  // returned row writes nothing.
  for (; !ws.MRtab.Cell(0, row).empty(); ++row) ws.ObjectWindow.Append(ModRecordText(ws, row));
  return row;
}

void WriteEndRecord(Workspace& ws, std::string_view address) { ws.ObjectWindow.Append("E" + RecordAddress(address)); }

void WriteSectionEndRecord(Workspace& ws) { ws.ObjectWindow.Append("E"); }

void WriteDefineRecords(Workspace& ws, const std::vector<DefinedName>& names) {
  // Eight names give one record of six and a second of two.
  for (std::size_t first = 0; first < names.size(); first += kDefinesPerRecord) {
    std::string line = "D";
    for (std::size_t i = first; i < names.size() && i < first + kDefinesPerRecord; ++i) {
      AppendName(line, names[i].name);
      line.append(RecordAddress(names[i].address));
    }
    ws.ObjectWindow.Append(line);
  }
}

void WriteReferRecords(Workspace& ws, const std::vector<std::string>& names) {
  for (std::size_t first = 0; first < names.size(); first += kRefersPerRecord) {
    std::string line = "R";
    for (std::size_t i = first; i < names.size() && i < first + kRefersPerRecord; ++i) AppendName(line, names[i]);
    ws.ObjectWindow.Append(line);
  }
}
