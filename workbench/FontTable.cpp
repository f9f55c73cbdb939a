/*
 * Gives the window's font names in one place and registers substitutes under those same names, so
 * that a QFont built from them finds its replacement.
 */
#include "FontTable.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include "Cp949.h"
#include "WindowTexts.h"

namespace FontNames {
QString Fixedsys() { return QStringLiteral("Fixedsys"); }
QString Gulim() { return FromCp949(Txt::FontGulim); }
QString Dotum() { return FromCp949(Txt::FontDotum); }
QString MsSansSerif() { return QStringLiteral("MS Sans Serif"); }
QString Impact() { return QStringLiteral("Impact"); }
}  // namespace FontNames

void InstallFontSubstitutions() {
  struct Substitution {
    QString named;
    QStringList installed;  // first one present wins
  };
  const Substitution table[] = {
      {FontNames::Fixedsys(), {QStringLiteral("NanumGothicCoding"), QStringLiteral("DejaVu Sans Mono")}},
      {FontNames::Gulim(), {QStringLiteral("NanumGothic")}},
      {FontNames::Dotum(), {QStringLiteral("NanumGothic")}},
      {FontNames::MsSansSerif(), {QStringLiteral("NanumGothic")}},
      {FontNames::Impact(),
       {QStringLiteral("NanumSquare"), QStringLiteral("NanumGothic"), QStringLiteral("DejaVu Sans")}},
  };
  // Qt turns to the substitutes when the named family is missing, in list order: Impact tries
  // NanumSquare, then NanumGothic, then DejaVu Sans.
  for (const Substitution& s : table) QFont::insertSubstitutions(s.named, s.installed);
}
