/*
 * Builds a fixed-text about dialog whose picture is painted in code, so no image file has to be
 * loaded. The constructor creates the picture, labels and button as children of the dialog, which
 * deletes them with itself, and then arranges them in nested layouts. A click, Enter or plain Esc
 * all end in the button's slot, which closes the dialog with the accepted result.
 */
#include "Unit2.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "Cp949.h"
#include "WindowTexts.h"

namespace {

constexpr int kImageWidth = 105;
constexpr int kImageHeight = 249;

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QFont& font) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setFont(font);
  return label;
}

// A chip with its pins over a night-blue ground, and the four record letters of an object program.
QPixmap DrawPicture() {
  // A new pixmap's pixels are undefined, so the gradient must cover the whole rectangle before
  // anything else is drawn.
  QPixmap pixmap(kImageWidth, kImageHeight);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient ground(0, 0, 0, kImageHeight);
  ground.setColorAt(0, QColor(16, 32, 96));
  ground.setColorAt(1, QColor(40, 120, 180));
  p.fillRect(pixmap.rect(), ground);

  // Centred across the picture: 22 pixels left, 61 wide, 22 right.
  const QRect chip(22, 40, 61, 90);
  p.setPen(QPen(QColor(200, 200, 210), 2));
  // QRect::bottom() is top + height - 1, here 129, so y runs 50, 64, 78, 92, 106, 120: six pins a
  // side. They are drawn before the body, which then covers their inner ends.
  for (int y = chip.top() + 10; y < chip.bottom(); y += 14) {
    p.drawLine(chip.left() - 8, y, chip.left(), y);
    p.drawLine(chip.right(), y, chip.right() + 8, y);
  }
  p.setBrush(QColor(30, 30, 36));
  p.drawRoundedRect(chip, 4, 4);
  p.setPen(QColor(240, 200, 60));
  p.setFont(QFont("Impact", 14));
  p.drawText(chip, Qt::AlignCenter, "XE");

  p.setFont(QFont("MS Sans Serif", 12, QFont::Bold));
  const char* records[] = {"H", "T", "M", "E"};
  for (int i = 0; i < 4; ++i) {
    // Alpha falls 220, 180, 140, 100, so the letters fade downwards; a fifth would get 60. The
    // last row ends at 150 + 4 * 22 = 238, inside the height of 249.
    p.setPen(QColor(255, 255, 255, 220 - i * 40));
    p.drawText(QRect(0, 150 + i * 22, kImageWidth, 22), Qt::AlignCenter, records[i]);
  }
  return pixmap;
}

}  // namespace

TAboutDlg::TAboutDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("AboutDlg");
  setWindowTitle(FromCp949(Txt::AboutCaption));
  // CustomizeWindowHint drops the default title bar hints, so just the title and close button are
  // asked for.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  resize(478, 285);
  // Qt has no role for the title bar's text; the text drawn on the highlight is the same system
  // colour on the platforms that have one (white by default).
  QPalette look = palette();
  look.setColor(QPalette::Window, look.color(QPalette::HighlightedText));
  setPalette(look);
  setAutoFillBackground(true);

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setAccessibleName(FromCp949(Txt::NameAboutPicture));
  Image1->setFixedSize(kImageWidth, kImageHeight);
  Image1->setPixmap(DrawPicture());

  QFont title("Impact", 26);
  title.setItalic(true);
  const QFont small("MS Sans Serif", 8);
  Label2 = MakeLabel(this, "Label2", "SIC/XE", title);
  Label4 = MakeLabel(this, "Label4", "Assembler", QFont("Impact", 36));
  Label5 = MakeLabel(this, "Label5", FromCp949(Txt::AboutVersion), small);
  Label6 = MakeLabel(this, "Label6", "Copyright (C) 2026 SIC/XE Workbench Team. MIT License (LICENSE).", small);
  Label7 = MakeLabel(this, "Label7", "https://sicxe-workbench.example/", QFont("MS Sans Serif", 10));
  Label3 = MakeLabel(this, "Label3", "Open Course - Systems Programming - SIC/XE Workbench Team", small);

  Button1 = new QPushButton(FromCp949(Txt::AboutOk), this);
  Button1->setObjectName("Button1");
  Button1->setFont(QFont(FromCp949(Txt::FontGulim), 10));
  Button1->setFixedSize(97, 33);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &TAboutDlg::Button1Click);

  auto* text = new QVBoxLayout;
  text->addWidget(Label2);
  text->addWidget(Label4, 0, Qt::AlignRight);
  // The stretch takes the spare height, keeping the name at the top and the small lines and button
  // at the bottom.
  text->addStretch();
  for (QLabel* line : {Label5, Label6, Label7, Label3}) text->addWidget(line);
  text->addWidget(Button1, 0, Qt::AlignRight);
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 8);
  outer->addWidget(Image1, 0, Qt::AlignTop);
  outer->addLayout(text, 1);
}

void TAboutDlg::Button1Click() { accept(); }

// The button is the cancel button too: Esc presses it rather than taking a way of its own.
void TAboutDlg::keyPressEvent(QKeyEvent* event) {
  // Esc with a modifier and other keys go on to QDialog, which presses the default button on
  // Enter.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    Button1->click();
    return;
  }
  QDialog::keyPressEvent(event);
}
