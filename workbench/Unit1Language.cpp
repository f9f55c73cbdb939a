// The language menu: the window speaks Korean or English, and remembers which.
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QActionGroup>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <string>
#include <unordered_map>

#include "Cp949.h"
#include "Unit1.h"
#include "WindowTexts.h"

namespace {

// Switches the window's language while it runs by rewriting what the widgets show. Translation
// pairs the texts of the old language with those of the new one, and Translate asks an object for
// its captions and replaces those it finds in that map. ChooseLanguage drives this: it saves the
// choice, makes the language current, then changes the window title, the title rows of four
// workspace tables and the window with its descendants. RememberedLanguage reads the saved choice
// back, and CreateLanguageMenu offers the two languages.
const QString kSettingsName = QStringLiteral("sicxe-workbench");
const QString kLanguageKey = QStringLiteral("language");

QSettings Settings() { return QSettings(kSettingsName, kSettingsName); }

// Core texts are visited before window texts, and one map receives both, so a text added to either
// list is picked up without a change here.
template <typename Each>
void ForEveryText(Each each) {
  for (const Txt::Text* text : Txt::kCoreTexts) each(*text);
  for (const Txt::Text* text : Txt::kWindowTexts) each(*text);
}

// Each text as the widgets show it in one language, and the same text in the other.
class Translation {
 public:
  Translation(Txt::Language from, Txt::Language to) : to_(to) {
    ForEveryText([&](const Txt::Text& text) {
      // The length test counts CP949 bytes after trimming: " B" counts one and is dropped, while a
      // lone Hangul syllable takes two bytes and can stay.
      const std::string_view before = text.In(from), after = text.In(to);
      // pieces of a longer text (a blank, a suffix of one letter) are not captions of their own
      if (QString::fromLatin1(before.data(), qsizetype(before.size())).trimmed().size() < 2 || before == after) return;
      // The key is the whole wording, so a caption with anything added to it is not found and
      // stays as it is.
      shown_.insert(FromCp949(before), FromCp949(after));
      // The same pair in raw CP949 bytes, the form in which the workspace's tables hold their
      // cells.
      bytes_.emplace(std::string(before), std::string(after));
    });
  }

  /// The text in the other language when `shown` is one of the program's texts; else as it is.
  QString operator()(const QString& shown) const { return shown_.value(shown, shown); }
  std::string Bytes(const std::string& shown) const {
    const auto found = bytes_.find(shown);
    return found == bytes_.end() ? shown : found->second;
  }

  // The setter runs only when the text really changes, which spares the widget a needless update
  // and leaves file names and other foreign text alone.
  template <typename Get, typename Set>
  void Apply(Get get, Set set) const {
    const QString before = get();
    const QString after = (*this)(before);
    if (after != before) set(after);
  }

 private:
  Txt::Language to_;
  QHash<QString, QString> shown_;
  std::unordered_map<std::string, std::string> bytes_;
};

// Every caption, title and name of one object that the window set from its texts.
void Translate(QObject* object, const Translation& t) {
  // The tests are independent, not a chain of else: a QMenu, for one, is also a QWidget and needs
  // both its window title and its menu title looked up.
  if (auto* widget = qobject_cast<QWidget*>(object)) {
    t.Apply([&] { return widget->windowTitle(); }, [&](const QString& s) { widget->setWindowTitle(s); });
    t.Apply([&] { return widget->accessibleName(); }, [&](const QString& s) { widget->setAccessibleName(s); });
    t.Apply([&] { return widget->toolTip(); }, [&](const QString& s) { widget->setToolTip(s); });
  }
  if (auto* action = qobject_cast<QAction*>(object))
    t.Apply([&] { return action->text(); }, [&](const QString& s) { action->setText(s); });
  if (auto* menu = qobject_cast<QMenu*>(object))
    t.Apply([&] { return menu->title(); }, [&](const QString& s) { menu->setTitle(s); });
  if (auto* button = qobject_cast<QAbstractButton*>(object))
    t.Apply([&] { return button->text(); }, [&](const QString& s) { button->setText(s); });
  if (auto* label = qobject_cast<QLabel*>(object))
    t.Apply([&] { return label->text(); }, [&](const QString& s) { label->setText(s); });
  if (auto* box = qobject_cast<QGroupBox*>(object))
    t.Apply([&] { return box->title(); }, [&](const QString& s) { box->setTitle(s); });
  // Only the placeholder is looked up; what the user typed is never translated, even if it equals
  // one of the program's texts.
  if (auto* line = qobject_cast<QLineEdit*>(object))
    t.Apply([&] { return line->placeholderText(); }, [&](const QString& s) { line->setPlaceholderText(s); });
  if (auto* pages = qobject_cast<QTabWidget*>(object))
    for (int i = 0; i < pages->count(); ++i)
      t.Apply([&] { return pages->tabText(i); }, [&](const QString& s) { pages->setTabText(i, s); });
  if (auto* grid = qobject_cast<QTableView*>(object); grid && grid->model()) {
    QAbstractItemModel* model = grid->model();
    // Header texts belong to the model, so the view is told to ask for them again. The guard keeps
    // an empty model from announcing the range 0 to -1.
    if (model->columnCount() > 0) emit model->headerDataChanged(Qt::Horizontal, 0, model->columnCount() - 1);
  }
}

}  // namespace

Txt::Language TMainForm::RememberedLanguage() {
  const QString code = Settings().value(kLanguageKey).toString();
  // A saved code that LanguageNamed does not recognise falls back to Korean.
  return Txt::LanguageNamed(code.toStdString()).value_or(Txt::Language::Korean);
}

void TMainForm::CreateLanguageMenu() {
  QMenu* menu = menuBar()->addMenu(FromCp949(Txt::MenuLanguage));
  menu->setObjectName(QStringLiteral("mLanguage"));
  // An action group is exclusive by default, so checking one language unchecks the other.
  auto* group = new QActionGroup(menu);
  const struct {
    Txt::Language language;
    const Txt::Text& name;
    const char* objectName;
  } items[] = {{Txt::Language::Korean, Txt::LanguageKorean, "mKorean"},
               {Txt::Language::English, Txt::LanguageEnglish, "mEnglish"}};
  for (const auto& item : items) {
    QAction* action = menu->addAction(FromCp949(item.name));
    action->setObjectName(QLatin1String(item.objectName));
    action->setCheckable(true);
    action->setChecked(Txt::CurrentLanguage() == item.language);
    group->addAction(action);
    // Copied out of the loop's item because the handler runs long after the items array is gone.
    const Txt::Language language = item.language;
    connect(action, &QAction::triggered, this, [this, language] { ChooseLanguage(language); });
  }
}

// The choice is saved before the early return, so picking the language already in use still
// records it. The old language must be read before SetLanguage replaces it, since Translation
// needs both.
void TMainForm::ChooseLanguage(Txt::Language language) {
  Settings().setValue(kLanguageKey, QString::fromLatin1(Txt::LanguageCode(language)));
  const Txt::Language before = Txt::CurrentLanguage();
  if (before == language) return;
  Txt::SetLanguage(language);
  const Translation t(before, language);
  // The window title is the file's name and a caption behind it.
  const QString oldSuffix = FromCp949(Txt::CaptionSuffix.In(before));
  // Only the suffix is exchanged, and the name in front of it is kept; a title without the old
  // suffix is left whole.
  if (windowTitle().endsWith(oldSuffix))
    setWindowTitle(windowTitle().chopped(oldSuffix.size()) + FromCp949(Txt::CaptionSuffix));
  // The title rows of the workspace's tables are texts too.
  for (TextTable* table : {&ws_.SYMtab, &ws_.LTtab, &ws_.MRtab, &ws_.OPtab})
    for (int column = 0; column < table->Columns(); ++column)
      table->SetCell(column, 0, t.Bytes(std::string(table->Cell(column, 0))));
  // findChildren returns descendants but not the window itself, hence the separate call. Both come
  // after the table title rows have changed, so headers that are asked for again find the new
  // words.
  Translate(this, t);
  for (QObject* object : findChildren<QObject*>()) Translate(object, t);
  mirror_.Show();
  ShowCursorPosition();
}
