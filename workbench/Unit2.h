#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

/// The about box "어셈블러 정보": the program's name, version, rights, web address and authors.
class TAboutDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutDlg(QWidget* parent = nullptr);

  QLabel* Image1;
  QLabel* Label2;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* Label7;
  QLabel* Label3;
  QPushButton* Button1;

 public slots:
  void Button1Click();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
