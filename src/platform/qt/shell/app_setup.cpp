/*
 * Sets the application-wide properties and loads Qt's own Chinese texts for the languages that
 * need them.
 */
#include "platform/qt/shell/app_setup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QString>

#include "platform/qt/common/app_icon.h"

namespace quorix {

void SetUpApplication() {
  QApplication::setApplicationName(QStringLiteral("Quorix"));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(APP_ID));
  // The program ends when the dialog is closed, not when its window is hidden (Quit).
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(AppIcon());
}

std::unique_ptr<QTranslator> InstallQtTranslation(Language language) {
  QString name;
  if (language == Language::SimplifiedChinese) {
    name = QStringLiteral("qtbase_zh_CN");
  } else if (language == Language::TraditionalChinese) {
    name = QStringLiteral("qtbase_zh_TW");
  } else {
    return nullptr;
  }
  auto translator = std::make_unique<QTranslator>();
  // Loading comes first, so a missing translation file ends here with null. installTranslator
  // takes no ownership: the caller must keep the returned pointer, because QTranslator's
  // destructor removes it from the application.
  if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator.get())) {
    return nullptr;
  }
  return translator;
}

}  // namespace quorix
