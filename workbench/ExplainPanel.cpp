/*
 * Shows the explanation of one statement record. The two line lookups turn a line into a record
 * index and hand it to ShowRecord, which alone changes the text. The panel keeps a reference to
 * the workspace, which must outlive it.
 */
#include "ExplainPanel.h"

#include "Cp949.h"
#include "Explain.h"
#include "FontTable.h"
#include "WindowTexts.h"
#include "Workspace.h"

ExplainPanel::ExplainPanel(const Workspace& ws, QWidget* parent) : QPlainTextEdit(parent), ws_(ws) {
  setObjectName(QStringLiteral("ExplainPanel"));
  setAccessibleName(FromCp949(Txt::NameExplain));
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setFont(QFont(FontNames::Fixedsys(), 9));
}

bool ExplainPanel::ShowRecord(int record) {
  const auto& records = ws_.Records.statements;
  // The negative test comes before the cast, which would turn -1 into a huge index.
  if (record < 0 || static_cast<std::size_t>(record) >= records.size()) {
    clear();
    return false;
  }
  QString text = FromCp949(ExplainRecord(ws_, static_cast<std::size_t>(record)));
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  setPlainText(text);
  return true;
}

// A scan of the records: a choice of the user's, not a pass's loop.
bool ExplainPanel::ShowListingLine(int line) {
  const auto& records = ws_.Records.statements;
  for (std::size_t i = 0; i < records.size(); ++i)
    if (records[i].listingLine == line && line >= 0) return ShowRecord(static_cast<int>(i));
  // No match: -1 empties the panel, so no earlier explanation stays beside an unrelated line.
  return ShowRecord(-1);
}

bool ExplainPanel::ShowIntermediateLine(int line) {
  const auto& records = ws_.Records.statements;
  // The first record with this line wins; a negative line matches none.
  for (std::size_t i = 0; i < records.size(); ++i)
    if (records[i].interLine == line && line >= 0) return ShowRecord(static_cast<int>(i));
  return ShowRecord(-1);
}
