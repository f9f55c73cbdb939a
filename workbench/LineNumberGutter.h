#pragma once
#include <QWidget>

class QPlainTextEdit;

/// The editor's line numbers, painted over the strip beside it. The strip keeps its own text
/// (none) and its own data; the numbers are only drawn, beside each line the editor shows,
/// counting from 1, in the strip's font and colours. What is drawn is told to a screen reader as
/// the strip's description ("줄 번호 1 - 27, 전체 54 줄"), since the strip's text stays empty.
class LineNumberGutter : public QWidget {
  Q_OBJECT
 public:
  /// Covers the strip's viewport; repaints whenever the editor scrolls or changes.
  LineNumberGutter(QPlainTextEdit* editor, QPlainTextEdit* strip);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  /// The strip's description follows the lines in view.
  void Speak();

  QPlainTextEdit* editor_;
  QPlainTextEdit* strip_;
};
