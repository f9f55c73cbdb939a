#include "ObjectRecords.h"

#include "HexText.h"
#include "Workspace.h"

std::string RecordAddress(std::string_view address) {
  std::string field;
  if (address.size() < 6) field.assign(6 - address.size(), '0');
  field.append(address);
  return field;
}

void WriteHeaderRecord(Workspace& ws, std::string_view programName) {
  std::string line = "H";
  line.append(programName.substr(0, 6));
  if (programName.size() < 6) line.append(6 - programName.size(), ' ');
  line.append(RecordAddress(ws.StartAddr)).append(RecordAddress(ws.ProgLength));
  ws.ObjectWindow.Append(line);
}

void WriteTextRecord(Workspace& ws, std::string_view start, std::string_view code) {
  std::string line = "T";
  line.append(RecordAddress(start))
      .append(ToHexText(static_cast<std::int32_t>(code.size() / 2), 2))
      .append(code);
  ws.ObjectWindow.Append(line);
}

void WriteModRecords(Workspace& ws) {
  for (int row = 1; !ws.MRtab.Cell(0, row).empty(); ++row) {
    std::string line = "M";
    line.append(RecordAddress(ws.MRtab.Cell(0, row))).append(ws.MRtab.Cell(1, row)).append(ws.MRtab.Cell(2, row));
    ws.ObjectWindow.Append(line);
  }
}

void WriteEndRecord(Workspace& ws, std::string_view address) {
  ws.ObjectWindow.Append("E" + RecordAddress(address));
}
