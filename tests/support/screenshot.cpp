/*
 * Renders a widget, shown or not, into a PNG under the test output folder. The path comes back
 * only after a successful write; a null window, a folder that cannot be made or a failed save
 * gives an empty one.
 */
#include "tests/support/screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

#include "appserver/database.h"
#include "tests/support/test_paths.h"

QString TestOutputFolder() {
  QString folder = qEnvironmentVariable("WEXO_TEST_OUTPUT");
  if (folder.isEmpty()) folder = TestBuildPath(QStringLiteral("test-output"));
  QDir().mkpath(folder);
  return folder;
}

QString SaveScreenshot(QWidget* aWindow, const QString& aName) {
  if (!aWindow) return QString();
  const QString folder = TestOutputFolder() + QStringLiteral("/screenshots");
  if (!QDir().mkpath(folder)) return QString();
  const QString path = folder + u'/' + aName + QStringLiteral(".png");
  // Polishing normally comes with the first show, so a hidden window gets its style here before
  // the grab.
  if (!aWindow->isVisible()) aWindow->ensurePolished();
  return aWindow->grab().save(path) ? path : QString();
}

QString SaveScreenshot(const TDatabase& aDb, QWidget* aWindow, const QString& aName) {
  if (aDb.Dialect().DialectKind() != TSqlDialect::Kind::SQLite) return QString();
  return SaveScreenshot(aWindow, aName);
}
