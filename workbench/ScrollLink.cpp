#include "ScrollLink.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The other box's top line on this one's; a box shorter than the other is let scroll as far.
void Follow(QPlainTextEdit* fromBox, QPlainTextEdit* toBox) {
  QScrollBar* from = fromBox->verticalScrollBar();
  QScrollBar* to = toBox->verticalScrollBar();
  if (to->maximum() < from->value()) to->setMaximum(from->value());
  to->setValue(from->value());
}

}  // namespace

QWidget* LinkScrolling(QPlainTextEdit* leader, QPlainTextEdit* follower) {
  auto* holder = new QWidget;
  auto* layout = new QVBoxLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(follower, 1);
  auto* strip = new QWidget;
  strip->setFixedHeight(leader->horizontalScrollBar()->sizeHint().height());
  layout->addWidget(strip);
  holder->setFixedWidth(follower->maximumWidth() < QWIDGETSIZE_MAX ? follower->maximumWidth()
                                                                   : follower->sizeHint().width());

  // A scroll bar does not signal every move (the editor places its top line by keys without it),
  // so each box also follows every repaint of the other that scrolls it.
  auto follow = [](QPlainTextEdit* from, QPlainTextEdit* to) {
    QObject::connect(from->verticalScrollBar(), &QScrollBar::valueChanged, to, [from, to] { Follow(from, to); });
    QObject::connect(from, &QPlainTextEdit::updateRequest, to, [from, to](const QRect&, int dy) {
      if (dy != 0) Follow(from, to);
    });
  };
  follow(leader, follower);
  follow(follower, leader);
  QObject::connect(leader->verticalScrollBar(), &QScrollBar::rangeChanged, follower,
                   [leader, follower] { Follow(leader, follower); });
  return holder;
}
