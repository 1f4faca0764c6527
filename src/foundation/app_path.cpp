#include "foundation/app_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <mutex>

namespace {
std::mutex gMutex;
QString gOverride;

QString WithSlash(QString folder) {
  folder = QDir::fromNativeSeparators(folder);
  if (!folder.endsWith(u'/')) folder += u'/';
  return folder;
}
}  // namespace

QString WexoAppPath() {
  {
    std::lock_guard lock(gMutex);
    if (!gOverride.isEmpty()) return gOverride;
  }
  return WithSlash(QCoreApplication::applicationDirPath());
}

QString WexoAppName() { return QFileInfo(QCoreApplication::applicationFilePath()).fileName(); }

void SetWexoAppPath(const QString& folder) {
  std::lock_guard lock(gMutex);
  gOverride = folder.isEmpty() ? QString() : WithSlash(QFileInfo(folder).absoluteFilePath());
}

QString WexoAppFile(const QString& relativeName) {
  QString name = relativeName;
  name.replace(u'\\', u'/');
  return WexoAppPath() + name;
}
