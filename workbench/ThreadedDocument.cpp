#include "ThreadedDocument.h"

#include <QCoreApplication>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <QThread>

ThreadedDocument::ThreadedDocument(QString text) {
  QThread* const home = QCoreApplication::instance()->thread();
  // Where no thread can be had, the document is made on this thread when Install asks for it.
  document_ = std::async(std::launch::async | std::launch::deferred, [text = std::move(text), home] {
    // Made on this thread, so that whatever the document creates inside itself is of this thread
    // too, then handed over whole; no layout and no font is made here.
    auto* document = new QTextDocument;
    document->setPlainText(text);
    document->moveToThread(home);
    return document;
  });
}

ThreadedDocument::~ThreadedDocument() {
  if (!document_.valid()) return;
  try {
    delete document_.get();
  } catch (...) {  // a document that could not be made (no memory): nothing to delete
  }
}

void ThreadedDocument::Install(QPlainTextEdit* box) {
  QTextDocument* const document = document_.get();
  QPointer<QTextDocument> old = box->document();
  document->setDefaultFont(old->defaultFont());
  document->setDefaultTextOption(old->defaultTextOption());
  document->setDocumentMargin(old->documentMargin());
  document->setUndoRedoEnabled(old->isUndoRedoEnabled());
  document->setDocumentLayout(new QPlainTextDocumentLayout(document));
  document->setParent(box);
  box->setDocument(document);
  document->setModified(false);
  // The box deletes the document it made itself; one installed here before is the box's child.
  if (old && old->parent() == box) delete old.data();
}
