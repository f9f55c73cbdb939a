#pragma once

class QString;

/// The fonts the window names, as its layout gives them. Debian has none of them; the start-up
/// table in InstallFontSubstitutions maps each to an installed font of the same kind.
namespace FontNames {
QString Fixedsys();     ///< fixed pitch, for the six code boxes
QString Gulim();        ///< titles of the grids, the directory browser
QString Dotum();        ///< the monitoring log
QString MsSansSerif();  ///< the window's default font
QString Impact();       ///< the about box's title
}  // namespace FontNames

/// Maps the named fonts to installed ones (fonts-nanum); run once before any window is built.
void InstallFontSubstitutions();
