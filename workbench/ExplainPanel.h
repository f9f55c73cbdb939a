#pragma once
#include <QPlainTextEdit>

struct Workspace;

/// "코드 설명": the explanation of one statement, from its record (Explain.h), as sicasm --explain
/// tells it. Read-only; the window fills it when a line of the listing or of the intermediate
/// text is chosen, and at each step of a pass taken statement by statement.
class ExplainPanel : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit ExplainPanel(const Workspace& ws, QWidget* parent = nullptr);

  /// The statement of ws.Records at `record`; false, and the panel emptied, for none (-1).
  bool ShowRecord(int record);
  /// The statement the listing shows on `line` (from 0); false when no statement is listed there.
  bool ShowListingLine(int line);
  /// The statement of the intermediate text's `line` (from 0).
  bool ShowIntermediateLine(int line);

 private:
  const Workspace& ws_;
};
