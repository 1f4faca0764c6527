/*
 * Tries the catalogues in order and stops at the first that loads and installs, so at most one
 * translator is returned.
 */
#include "foundation/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

std::vector<QTranslator*> InstallQtTranslations() {
  std::vector<QTranslator*> installed;
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return installed;
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  const QLocale chinese(QLocale::Chinese, QLocale::China);
  // "qt" names the catalogues of every Qt module; qtbase alone where it is missing.
  for (const char* catalogue : {"qt", "qtbase"}) {
    // The application as parent frees an installed translator at its end; one that fails is
    // deleted at once.
    auto* t = new QTranslator(app);
    if (t->load(chinese, QString::fromLatin1(catalogue), QStringLiteral("_"), folder) &&
        QCoreApplication::installTranslator(t)) {
      installed.push_back(t);
      break;
    }
    delete t;
  }
  return installed;
}
