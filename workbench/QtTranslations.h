#pragma once

class QCoreApplication;

/// Qt's own texts (the buttons of the question box, the file dialogs, the editors' context menus)
/// in Korean, like every other text of the window: Qt's Korean catalogue (package
/// qt6-translations-l10n) is installed into the application whatever the user's locale.
/// False when the catalogue is missing; Qt's texts then stay English.
bool InstallQtTranslations(QCoreApplication& app);
