#pragma once
#include <QPlainTextEdit>
#include <QToolButton>

#include "MainFormFixture.h"

/// A main window whose source is saved in its temporary folder (where the devices' XX.dev files
/// are) and assembled through the pass buttons.
struct MachineFixture : MainFormFixture {
  void Assemble(const QByteArray& source) {
    WriteBytes(Path("prog.sxe"), source);
    platform.openNames = {Path("prog.sxe")};
    ui().mOpenFile->trigger();
    QTest::mouseClick(ui().SpeedButton10, Qt::LeftButton);
    QTest::mouseClick(ui().SpeedButton9, Qt::LeftButton);
  }
};
