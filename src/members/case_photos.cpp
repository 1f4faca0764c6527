#include "members/case_photos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/app_path.h"
#include "foundation/system_parameter.h"

namespace {

bool PlainName(const QString& aName) {
  return !aName.isEmpty() && aName != u"." && aName != u".." && !aName.contains(u'/') && !aName.contains(u'\\') &&
         !aName.contains(u':');
}

}  // namespace

QString CasePhotos::Folder(const QString& aClientID) {
  const QString id = aClientID.trimmed();
  if (!PlainName(id)) return QString();
  QString base = SystemParameter.LocalPhotoPath;
  base.replace(u'\\', u'/');
  if (QDir::isRelativePath(base)) base = WexoAppPath() + base;
  return base + id;
}

QStringList CasePhotos::Files(const QString& aClientID) {
  const QString folder = Folder(aClientID);
  if (folder.isEmpty()) return {};
  return QDir(folder).entryList(QDir::Files, QDir::Name);
}

QString CasePhotos::Import(const QString& aClientID, const QString& aSource) {
  const QString folder = Folder(aClientID);
  const QString name = QFileInfo(aSource).fileName();
  if (folder.isEmpty() || !PlainName(name) || !QFileInfo(aSource).isFile()) return QString();
  if (!QDir().mkdir(folder) && !QFileInfo(folder).isDir()) return QString();
  const QString target = QDir(folder).filePath(name);
  if (QFileInfo(target).absoluteFilePath() == QFileInfo(aSource).absoluteFilePath()) return target;
  QFile::remove(target);
  return QFile::copy(aSource, target) ? target : QString();
}

bool CasePhotos::Remove(const QString& aClientID, const QString& aFileName) {
  const QString folder = Folder(aClientID);
  if (folder.isEmpty() || !PlainName(aFileName)) return false;
  return QFile::remove(QDir(folder).filePath(aFileName));
}
