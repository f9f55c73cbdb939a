// The program entry: the workbench window over one workspace, the about box and the
// operation-table editor, all created at start-up and alive until the window closes.
#include <QApplication>
#include <exception>

#include "Cp949.h"
#include "FontTable.h"
#include "QtPlatform.h"
#include "QtTranslations.h"
#include "Texts.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "WindowHeap.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  PrepareWindowHeap();
  InstallFontSubstitutions();
  Txt::SetLanguage(TMainForm::RememberedLanguage());  // the language menu's choice, Korean at first
  if (Txt::CurrentLanguage() == Txt::Language::Korean) InstallQtTranslations(app);
  QtPlatform platform;
  try {
    TMainForm MainForm(platform);  // runs the start-up; a missing OPTABLE.tab is reported before it shows
    auto* AboutDlg = new TAboutDlg(&MainForm);
    auto* Form3 = new TForm3(
        platform, [&MainForm] { MainForm.ReloadOpTable(); }, &MainForm);
    MainForm.SetDialogs(AboutDlg, Form3);
    MainForm.show();
    app.exec();
  } catch (const std::exception& e) {
    platform.ShowText(FromCp949(e.what()), FromCp949(Txt::ErrorMessageTitle));
  }
  return 0;
}
