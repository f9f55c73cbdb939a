#include "WorkspaceMirror.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <optional>

#include "Cp949.h"
#include "LineView.h"
#include "RowsModel.h"
#include "SourceFile.h"
#include "TextBuffer.h"
#include "TextTableModel.h"
#include "ThreadedDocument.h"

void WorkspaceMirror::AddBox(TextBuffer& buffer, QPlainTextEdit* box, bool readBack) {
  boxes_.push_back(Entry{&buffer, box, nullptr, readBack, false, buffer.Text("\n")});
  const std::size_t at = boxes_.size() - 1;  // an index: the vector may move its entries
  // The box's own signal, not its document's: a large text comes in a new document (Show).
  QObject::connect(box, &QPlainTextEdit::textChanged, box, [this, at] { boxes_[at].edited = true; });
  Fill(boxes_[at], FromCp949(boxes_[at].shown));
}

void WorkspaceMirror::AddView(TextBuffer& buffer, LineView* view) {
  boxes_.push_back(Entry{&buffer, nullptr, view, false, false, buffer.Text("\n")});
  Fill(boxes_.back(), FromCp949(boxes_.back().shown));
}

void WorkspaceMirror::AddGrid(TextTableModel* model) { grids_.push_back(model); }

void WorkspaceMirror::AddRows(RowsModel* model) {
  rows_.push_back(model);
  model->Refresh();
}

void WorkspaceMirror::ReadBack() {
  for (Entry& e : boxes_) {
    if (!e.readBack || !e.edited) continue;
    e.buffer->SetText(ToCp949Carrying(ShownText(*e.box->document())));
    e.shown = e.buffer->Text("\n");
    e.edited = false;
  }
}

void WorkspaceMirror::Show() {
  std::vector<Entry*> changed;
  for (Entry& e : boxes_) {
    std::string text = e.buffer->Text("\n");
    if (text == e.shown) continue;
    e.shown = std::move(text);
    changed.push_back(&e);
  }
  // Pass 1 refills two editable boxes of a line per statement: the larger is built on a thread of
  // its own while this one fills the rest.
  Entry* aside = nullptr;
  int large = 0;
  for (Entry* e : changed) {
    if (!e->box || e->buffer->Count() < kThreadedLines) continue;
    ++large;
    if (!aside || e->buffer->ByteSize() > aside->buffer->ByteSize()) aside = e;
  }
  if (large < 2) aside = nullptr;
  std::optional<ThreadedDocument> document;
  if (aside) document.emplace(FromCp949(aside->shown));
  for (Entry* e : changed)
    if (e != aside) Fill(*e, FromCp949(e->shown));
  if (aside) {
    document->Install(aside->box);
    aside->edited = false;
  }
  for (TextTableModel* grid : grids_) grid->Refresh();
  for (RowsModel* model : rows_) model->Refresh();
}

void WorkspaceMirror::SetBoxText(QPlainTextEdit* box, const QString& text) {
  Entry* e = Find(box);
  if (!e) return;
  e->buffer->SetText(ToCp949Carrying(text));
  e->shown = e->buffer->Text("\n");
  Fill(*e, text);
}

WorkspaceMirror::Entry* WorkspaceMirror::Find(QPlainTextEdit* box) {
  for (Entry& e : boxes_)
    if (e.box == box) return &e;
  return nullptr;
}

// A text the program puts into a box is no edit of the user's: the box's modified flag stays clear.
void WorkspaceMirror::Fill(Entry& entry, const QString& text) {
  if (entry.view) return entry.view->setPlainText(text);
  entry.box->setPlainText(text);
  entry.box->document()->setModified(false);
  entry.edited = false;
}
