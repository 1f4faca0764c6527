#include "foundation/app_path.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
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

namespace {

// Moves the contents of aFrom into aTo, folder by folder; a file both hold
// keeps the newer copy. aFrom is removed when it ends up empty.
void MergeFolder(const QString& aFrom, const QString& aTo) {
  QDir().mkpath(aTo);
  const QDir from(aFrom);
  for (const QFileInfo& e : from.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
    const QString target = aTo + u'/' + e.fileName();
    if (e.isDir()) {
      MergeFolder(e.filePath(), target);
      continue;
    }
    const QFileInfo t(target);
    if (t.exists()) {
      if (t.isDir() || t.lastModified() >= e.lastModified()) {
        if (!t.isDir()) QFile::remove(e.filePath());
        continue;
      }
      QFile::remove(target);
    }
    QFile::rename(e.filePath(), target);
  }
  QDir().rmdir(aFrom);
}

}  // namespace

void MergeSettingsFolderSpellings() {
  const QDir top(WexoAppPath());
  const QStringList entries = top.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& name : {QStringLiteral("GridIni"), QStringLiteral("BackgroundGridini")})
    for (const QString& e : entries)
      if (e != name && e.compare(name, Qt::CaseInsensitive) == 0) {
        // On a disk that ignores letter case both names are one folder.
        const QFileInfo to(top.filePath(name));
        if (to.exists() && to.canonicalFilePath() == QFileInfo(top.filePath(e)).canonicalFilePath()) continue;
        MergeFolder(top.filePath(e), top.filePath(name));
      }
}
