// Find in the source: the find dialog's button, "다음 찾기" and "이전 찾기" search the editor and
// select what they find.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextDocument>

#include "Cp949.h"
#include "FindDialog.h"
#include "Unit1.h"
#include "WindowTexts.h"

bool TMainForm::FindInSource(bool backwards) {
  const QString text = FindDialog1->FindText->text();
  if (text.isEmpty()) {
    mSearchClick();  // nothing to look for yet: the dialog asks for it
    return false;
  }
  QTextDocument::FindFlags flags;
  if (backwards) flags |= QTextDocument::FindBackward;
  if (FindDialog1->MatchCase->isChecked()) flags |= QTextDocument::FindCaseSensitively;
  if (FindDialog1->WholeWord->isChecked()) flags |= QTextDocument::FindWholeWords;
  QTextDocument* document = EditWindow->document();
  QTextCursor found = document->find(text, EditWindow->textCursor(), flags);
  if (found.isNull()) {
    // On from the other end, as far as where the search began.
    QTextCursor from(document);
    if (backwards) from.movePosition(QTextCursor::End);
    found = document->find(text, from, flags);
  }
  if (found.isNull()) {
    platform_.ShowText(FromCp949(Txt::FindNotFound) + text, FromCp949(Txt::AssemblerTitle));
    return false;
  }
  PageControl2->setCurrentWidget(TabSheet4);
  EditWindow->setTextCursor(found);
  EditWindow->centerCursor();
  ShowCursorPosition();
  return true;
}

void TMainForm::FindDialog1Find() { FindInSource(FindDialog1->Up->isChecked()); }

void TMainForm::mSerchNextClick() { FindInSource(false); }

void TMainForm::mSearchPreviousClick() { FindInSource(true); }
