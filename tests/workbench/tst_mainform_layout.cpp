// The page of program blocks and control sections: after pass 1 (and still after pass 2) it
// shows each block with its number, address and length and each section with its start, length
// and external names; a program without blocks or sections is one of each; another document
// empties it.
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include "MainFormFixture.h"
#include "WindowTexts.h"

class MainFormLayout : public QObject {
  Q_OBJECT
 private slots:
  void blocksAndSectionsAfterEachPass_data();
  void blocksAndSectionsAfterEachPass();
  void plainProgramIsOneSectionOfOneBlock();
  void anotherDocumentEmptiesThePage();
};

namespace {

// Three blocks in the first section (BUF in CDATA, LEN in CBLKS), a second section that takes
// both names back.
const char* const kSource =
    "PROG\tSTART\t1000\n"
    "\tEXTDEF\tBUF,LEN\n"
    "\tEXTREF\tRDREC\n"
    "FIRST\tLDA\tLEN\n"
    "\tUSE\tCDATA\n"
    "BUF\tRESB\t16\n"
    "\tUSE\n"
    "\t+JSUB\tRDREC\n"
    "\tUSE\tCBLKS\n"
    "LEN\tWORD\t3\n"
    "\tUSE\n"
    "\tRSUB\n"
    "RDREC\tCSECT\n"
    "\tEXTREF\tBUF,LEN\n"
    "\t+LDA\tLEN\n"
    "\tRSUB\n"
    "\tEND\tFIRST\n";

QList<QStringList> Rows(QTableView* grid) {
  QList<QStringList> rows;
  const QAbstractItemModel* model = grid->model();
  for (int r = 0; r < model->rowCount(); ++r) {
    QStringList row;
    for (int c = 0; c < model->columnCount(); ++c) row << model->index(r, c).data().toString();
    rows << row;
  }
  return rows;
}

QStringList Titles(QTableView* grid) {
  QStringList titles;
  for (int c = 0; c < grid->model()->columnCount(); ++c)
    titles << grid->model()->headerData(c, Qt::Horizontal).toString();
  return titles;
}

}  // namespace

void MainFormLayout::blocksAndSectionsAfterEachPass_data() {
  QTest::addColumn<bool>("pass2");
  QTest::newRow("after pass 1") << false;
  QTest::newRow("after pass 2") << true;
}

void MainFormLayout::blocksAndSectionsAfterEachPass() {
  QFETCH(bool, pass2);
  MainFormFixture f;
  TMainForm& w = *f.form;
  MainFormWidgets& ui = f.ui();
  QVERIFY(WriteBytes(f.Path("layout.sxe"), kSource));
  f.Open(f.Path("layout.sxe"));
  QVERIFY(f.ShowActive());
  QTest::mouseClick(ui.SpeedButton10, Qt::LeftButton);
  if (pass2) QTest::mouseClick(ui.SpeedButton9, Qt::LeftButton);
  QCOMPARE(w.workspace().ErrorCount, 0);

  // the page is the fifth of the left pane, under its own caption
  QCOMPARE(ui.PageControl1->indexOf(ui.BLOCK_TABLE), 4);
  QCOMPARE(ui.PageControl1->tabText(4), Ui(Txt::PageLayout));
  QCOMPARE(Titles(ui.BLKtab),
           (QStringList{Ui(Txt::LayoutTitleSection), Ui(Txt::LayoutTitleBlock), Ui(Txt::LayoutTitleNumber),
                        Ui(Txt::TitleAddress), Ui(Txt::ModTitleLength)}));
  QCOMPARE(Titles(ui.SECtab), (QStringList{Ui(Txt::LayoutTitleSection), Ui(Txt::ModTitleStart), Ui(Txt::ModTitleLength),
                                           Ui(Txt::LayoutTitleDefined), Ui(Txt::LayoutTitleReferenced)}));

  const QString base = Ui(Txt::DefaultBlockName);
  QCOMPARE(Rows(ui.BLKtab), (QList<QStringList>{{"PROG", base, "0", "1000", "000A"},
                                                {"PROG", "CDATA", "1", "100A", "0010"},
                                                {"PROG", "CBLKS", "2", "101A", "0003"},
                                                {"RDREC", base, "0", "0000", "0007"}}));
  QCOMPARE(Rows(ui.SECtab), (QList<QStringList>{{"PROG", "1000", "001D", "BUF, LEN", "RDREC"},
                                                {"RDREC", "0000", "0007", "", "BUF, LEN"}}));
  // the symbol grid keeps its four columns
  QCOMPARE(ui.SYMtab->model()->columnCount(), 4);
}

void MainFormLayout::plainProgramIsOneSectionOfOneBlock() {
  MainFormFixture f;
  TMainForm& w = *f.form;
  MainFormWidgets& ui = f.ui();
  f.Open(Example("copy.sxe"));
  f.AssembleBothPasses();
  QCOMPARE(w.workspace().ProgLength, std::string("1077"));
  QCOMPARE(Rows(ui.BLKtab), (QList<QStringList>{{"COPY", Ui(Txt::DefaultBlockName), "0", "0000", "1077"}}));
  QCOMPARE(Rows(ui.SECtab), (QList<QStringList>{{"COPY", "0000", "1077", "", ""}}));
}

void MainFormLayout::anotherDocumentEmptiesThePage() {
  MainFormFixture f;
  MainFormWidgets& ui = f.ui();
  QVERIFY(Rows(ui.BLKtab).isEmpty());  // nothing assembled yet
  QVERIFY(WriteBytes(f.Path("layout.sxe"), kSource));
  f.Open(f.Path("layout.sxe"));
  QTest::mouseClick(ui.SpeedButton10, Qt::LeftButton);
  QCOMPARE(Rows(ui.SECtab).size(), 2);
  f.Open(Example("copy.sxe"));
  QVERIFY(Rows(ui.BLKtab).isEmpty());
  QVERIFY(Rows(ui.SECtab).isEmpty());
  QTest::mouseClick(ui.SpeedButton10, Qt::LeftButton);
  QCOMPARE(Rows(ui.SECtab).size(), 1);
  ui.mNewFile->trigger();
  QVERIFY(Rows(ui.BLKtab).isEmpty());
  QVERIFY(Rows(ui.SECtab).isEmpty());
}

#include "WindowTestMain.h"
QTEST_MAIN(MainFormLayout)
#include "tst_mainform_layout.moc"
