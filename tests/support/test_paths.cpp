/*
 * Resolves paths against the executable's folder, two levels below the build root; needs a
 * QCoreApplication.
 */
#include "tests/support/test_paths.h"

#include <QCoreApplication>
#include <QDir>

QString TestBuildPath(const QString& relative) {
  return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../../") + relative);
}

QString TestReportDir() { return TestBuildPath(QStringLiteral("bin/Report")); }
