/*
 * Turns a finished main window into a set of typed pointers, one lookup per member, all done while
 * the constructor runs. Find searches the window's whole object tree for a child with the given
 * class and object name, and the constructor stores each result in the member declared for it.
 * Nothing is looked up again later, so the window must have created and named its children before
 * this struct is built, and the struct must not be used after the window is gone.
 */
#pragma once
#include <QAction>
#include <QByteArray>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QtGlobal>

#include "FindDialog.h"
#include "LineView.h"
#include "MachinePage.h"

/// The main window's widgets and actions, found by their object names. The window keeps its
/// widgets to itself; what drives it from outside (the tests, the benchmark, the screenshots)
/// reaches them the way an accessibility tool or a UI script would, by name. A name that the
/// window no longer carries stops the program at once, naming it, rather than handing back null.
struct MainFormWidgets {
  // T has to be a class with its own Q_OBJECT, or one of Qt's: both the search and the class name
  // in the message go through its meta-object. The form is const, yet the pointer handed back is
  // not, so the caller can click, type and trigger through it.
  template <class T>
  static T* Find(const QObject& form, const char* name) {
    // The search is recursive, so a widget deep inside a tab page is found as well as a direct
    // child. Class and name must both match: asking for a QTableView under the name of a QLabel
    // finds nothing.
    T* found = form.findChild<T*>(QLatin1String(name));
    // qFatal does not return, so no caller of Find needs a null check.
    if (!found) qFatal("the main window has no %s named %s", T::staticMetaObject.className(), name);
    return found;
  }

  // Each lookup depends on the form alone, not on another member. Members are initialized in the
  // order of their declarations below, so the first missing name in that order is the one
  // reported. A new widget needs both a declaration and a lookup here, under exactly the name the
  // window gives it.
  explicit MainFormWidgets(const QObject& form)
      : ToolBar1(Find<QToolBar>(form, "ToolBar1")),
        SpeedButton2(Find<QToolButton>(form, "SpeedButton2")),
        SpeedButton3(Find<QToolButton>(form, "SpeedButton3")),
        SaveAsButton(Find<QToolButton>(form, "SaveAsButton")),
        NewFileButton(Find<QToolButton>(form, "NewFileButton")),
        SpeedButton5(Find<QToolButton>(form, "SpeedButton5")),
        SpeedButton10(Find<QToolButton>(form, "SpeedButton10")),
        SpeedButton9(Find<QToolButton>(form, "SpeedButton9")),
        SpeedButton8(Find<QToolButton>(form, "SpeedButton8")),
        SpeedButton7(Find<QToolButton>(form, "SpeedButton7")),
        SpeedButton6(Find<QToolButton>(form, "SpeedButton6")),
        StatusPanels{Find<QLabel>(form, "StatusPanel1"), Find<QLabel>(form, "StatusPanel2"),
                     Find<QLabel>(form, "StatusPanel3"), Find<QLabel>(form, "StatusPanel4"),
                     Find<QLabel>(form, "StatusPanel5")},
        Panel1(Find<QWidget>(form, "Panel1")),
        PageControl1(Find<QTabWidget>(form, "PageControl1")),
        TabSheet1(Find<QWidget>(form, "TabSheet1")),
        SYM_TABLE(Find<QWidget>(form, "SYM_TABLE")),
        OP_TABLE(Find<QWidget>(form, "OP_TABLE")),
        TabSheet2(Find<QWidget>(form, "TabSheet2")),
        BLOCK_TABLE(Find<QWidget>(form, "BLOCK_TABLE")),
        BLKtab(Find<QTableView>(form, "BLKtab")),
        SECtab(Find<QTableView>(form, "SECtab")),
        Splitter1(Find<QSplitter>(form, "Splitter1")),
        Panel2(Find<QSplitter>(form, "Panel2")),
        PageControl2(Find<QTabWidget>(form, "PageControl2")),
        PageControl3(Find<QTabWidget>(form, "PageControl3")),
        TabSheet4(Find<QWidget>(form, "TabSheet4")),
        TabSheet5(Find<QWidget>(form, "TabSheet5")),
        TabSheet8(Find<QWidget>(form, "TabSheet8")),
        TabSheet6(Find<QWidget>(form, "TabSheet6")),
        TabSheet3(Find<QWidget>(form, "TabSheet3")),
        TabSheet7(Find<QWidget>(form, "TabSheet7")),
        SYMtab(Find<QTableView>(form, "SYMtab")),
        OPtab(Find<QTableView>(form, "OPtab")),
        LTtab(Find<QTableView>(form, "LTtab")),
        MRtab(Find<QTableView>(form, "MRtab")),
        Memo1(Find<QPlainTextEdit>(form, "Memo1")),
        EditWindow(Find<QPlainTextEdit>(form, "EditWindow")),
        LocSpace(Find<QPlainTextEdit>(form, "LocSpace")),
        InterWindow(Find<QPlainTextEdit>(form, "InterWindow")),
        MessageWindow(Find<QPlainTextEdit>(form, "MessageWindow")),
        ListWindow(Find<LineView>(form, "ListWindow")),
        ObjectWindow(Find<LineView>(form, "ObjectWindow")),
        Memo2(Find<LineView>(form, "Memo2")),
        DriveComboBox1(Find<QComboBox>(form, "DriveComboBox1")),
        DirectoryListBox1(Find<QListWidget>(form, "DirectoryListBox1")),
        FileListBox1(Find<QListWidget>(form, "FileListBox1")),
        FilterComboBox1(Find<QComboBox>(form, "FilterComboBox1")),
        mNewFile(Find<QAction>(form, "mNewFile")),
        mOpenFile(Find<QAction>(form, "mOpenFile")),
        mSaveFile(Find<QAction>(form, "mSaveFile")),
        mSaveAsFile(Find<QAction>(form, "mSaveAsFile")),
        mReloadFile(Find<QAction>(form, "mReloadFile")),
        mPrintSetup(Find<QAction>(form, "mPrintSetup")),
        mPrint(Find<QAction>(form, "mPrint")),
        mExit(Find<QAction>(form, "mExit")),
        mCut(Find<QAction>(form, "mCut")),
        mCopy(Find<QAction>(form, "mCopy")),
        mPaste(Find<QAction>(form, "mPaste")),
        mDelete(Find<QAction>(form, "mDelete")),
        mSelectAll(Find<QAction>(form, "mSelectAll")),
        mSearch(Find<QAction>(form, "mSearch")),
        mSerchNext(Find<QAction>(form, "mSerchNext")),
        mSearchPrevious(Find<QAction>(form, "mSearchPrevious")),
        mMakeOPtab(Find<QAction>(form, "mMakeOPtab")),
        mHelp(Find<QAction>(form, "mHelp")),
        MachinePage1(Find<MachinePage>(form, "MachinePage")),
        mRun(Find<QAction>(form, "mRun")),
        mStep(Find<QAction>(form, "mStep")),
        mStop(Find<QAction>(form, "mStop")),
        mReset(Find<QAction>(form, "mReset")),
        mNextError(Find<QAction>(form, "mNextError")),
        mPreviousError(Find<QAction>(form, "mPreviousError")),
        FindDialog1(Find<TFindDialog>(form, "FindDialog1")) {}

  // All these pointers are borrowed: the window's object tree owns the widgets and actions, and
  // copying this struct copies only pointers.
  QToolBar* ToolBar1;
  QToolButton *SpeedButton2, *SpeedButton3, *SaveAsButton, *NewFileButton, *SpeedButton5, *SpeedButton10, *SpeedButton9,
      *SpeedButton8, *SpeedButton7, *SpeedButton6;
  // The index is one less than the number in the object name: StatusPanels[0] is StatusPanel1 and
  // StatusPanels[4] is StatusPanel5.
  QLabel* StatusPanels[5];
  QWidget* Panel1;
  QTabWidget* PageControl1;
  // The pages are looked up as plain QWidget, which matches a widget of any class, so a page may
  // change its class without a change here.
  QWidget *TabSheet1, *SYM_TABLE, *OP_TABLE, *TabSheet2, *BLOCK_TABLE;
  QTableView *BLKtab, *SECtab;
  // Panel2 is a splitter, unlike Panel1, and its lookup fails if the window makes it a plain
  // widget.
  QSplitter *Splitter1, *Panel2;
  QTabWidget *PageControl2, *PageControl3;
  QWidget *TabSheet4, *TabSheet5, *TabSheet8, *TabSheet6, *TabSheet3, *TabSheet7;
  QTableView *SYMtab, *OPtab, *LTtab, *MRtab;
  QPlainTextEdit *Memo1, *EditWindow, *LocSpace, *InterWindow, *MessageWindow;
  // These three must be LineView objects; a QPlainTextEdit under the same name would not be
  // accepted.
  LineView *ListWindow, *ObjectWindow, *Memo2;
  QComboBox* DriveComboBox1;
  QListWidget *DirectoryListBox1, *FileListBox1;
  QComboBox* FilterComboBox1;
  // An action is found only if the window is its parent or a further ancestor; being listed in a
  // menu does not make it a child.
  QAction *mNewFile, *mOpenFile, *mSaveFile, *mSaveAsFile, *mReloadFile, *mPrintSetup, *mPrint, *mExit;
  QAction *mCut, *mCopy, *mPaste, *mDelete, *mSelectAll, *mSearch, *mSerchNext, *mSearchPrevious, *mMakeOPtab, *mHelp;
  // The object name is MachinePage, without the 1: a member spelled like its class would hide the
  // class name inside this struct.
  MachinePage* MachinePage1;
  QAction *mRun, *mStep, *mStop, *mReset, *mNextError, *mPreviousError;
  // The dialog is found as a child of the window too, so it must exist, though not be visible,
  // when the struct is built.
  TFindDialog* FindDialog1;
};
