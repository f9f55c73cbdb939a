// The editing aids of the main window: typed capitals, the edit menu and its shortcuts, find,
// and the two dialogs.
#include <QAbstractSpinBox>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "FindDialog.h"
#include "LineView.h"
#include "Unit1.h"

void TMainForm::InstallKeyRouting() {
  installEventFilter(this);
  for (QWidget* widget : findChildren<QWidget*>()) widget->installEventFilter(this);
}

namespace {

// A box of one line that the user types into: a line edit, alone or inside a spin box or an
// editable combo box, or the spin box itself.
QLineEdit* TypedInputBox(QWidget* widget) {
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit;
  if (qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QComboBox*>(widget))
    return widget->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
  return nullptr;
}

}  // namespace

bool TMainForm::IsEditKey(const QAction* action) const {
  return action == mCut || action == mCopy || action == mPaste || action == mDelete || action == mSelectAll;
}

// In a box that takes typed input the edit keys are that box's own: cutting the number out of
// "단계 한도" must not cut the editor's text, out of sight. Ctrl+D, which a line edit does not know,
// deletes the box's selection, as it does the editor's.
bool TMainForm::RouteInputBoxKey(QLineEdit* box, QKeyEvent* event) {
  switch (event->type()) {
    case QEvent::ShortcutOverride: event->accept(); return true;
    case QEvent::KeyPress:
      if (ActionForKey(event) != mDelete) return false;
      if (!box->isReadOnly()) box->del();
      return true;
    default: return false;
  }
}

// The window's shortcuts run their items whichever box has the focus. A text box would take
// Ctrl+C or Ctrl+A for itself, and the menu "찾기(&S)" would take Alt+S, so the window claims these
// keys before either sees them; a key whose item is disabled is taken up and does nothing. The
// edit keys in a box of typed input are the exception (RouteInputBoxKey).
bool TMainForm::RouteKey(QObject* watched, QKeyEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this) return false;
  QAction* action = ActionForKey(event);
  if (IsEditKey(action))
    if (QLineEdit* box = TypedInputBox(widget)) return RouteInputBoxKey(box, event);
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      if (!action) return false;
      event->accept();
      return true;
    case QEvent::KeyPress:
      if (action) {
        if (action->isEnabled()) action->trigger();
        return true;
      }
      if ((watched == MessageWindow || watched == ListWindow) &&
          (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        auto* box = static_cast<QWidget*>(watched);
        const int line = box == ListWindow ? ListWindow->caretLine() : MessageWindow->textCursor().blockNumber();
        bool followed = false;
        RunCommand([&] { followed = FollowLine(box, line); });
        return followed;
      }
      return watched == EditWindow && Memo1KeyPress(event);
    case QEvent::KeyRelease:
      if (watched == EditWindow) Memo1KeyUp();
      return false;
    default: return false;
  }
}

// Typed small letters become capitals before the editor inserts them. Only typing: pasted text,
// files and input-method text never come through here.
bool TMainForm::Memo1KeyPress(QKeyEvent* event) {
  const QString text = event->text();
  if (text.size() != 1 || text[0] < QLatin1Char('a') || text[0] > QLatin1Char('z')) return false;
  QKeyEvent capital(event->type(), event->key(), event->modifiers(), event->nativeScanCode(), event->nativeVirtualKey(),
                    event->nativeModifiers(), text.toUpper(), event->isAutoRepeat(),
                    static_cast<quint16>(event->count()));
  QCoreApplication::sendEvent(EditWindow, &capital);
  return true;
}

void TMainForm::Memo1KeyUp() { UpdateEditMenu(); }

void TMainForm::UpdateEditMenu() {
  const bool selected = EditWindow->textCursor().hasSelection();
  mCut->setEnabled(selected);
  mCopy->setEnabled(selected);
  mDelete->setEnabled(selected);
  const QMimeData* data = Clipboard->mimeData();
  mPaste->setEnabled(data && data->hasText());
}

void TMainForm::mCutClick() { EditWindow->cut(); }

void TMainForm::mCopyClick() { EditWindow->copy(); }

void TMainForm::mPasteClick() { EditWindow->paste(); }

void TMainForm::mDeleteClick() {
  QTextCursor cursor = EditWindow->textCursor();
  cursor.removeSelectedText();
  EditWindow->setTextCursor(cursor);
}

void TMainForm::mSelectAllClick() { EditWindow->selectAll(); }

void TMainForm::mSearchClick() {
  FindDialog1->show();
  FindDialog1->raise();
  FindDialog1->activateWindow();
}

void TMainForm::mMakeOPtabClick() {
  if (Form3) Form3->exec();
}

void TMainForm::mHelpClick() {
  if (AboutDlg) AboutDlg->exec();
}
