/*
 * Makes the dated copy of a database file in one or two folders. BackupDatabaseFile checks the
 * source, settles each folder and hands it to CopyInto, which names the copy, lets CopyOver write
 * it and removes an expired one. A failure on the second folder leaves the first copy in place.
 */
#include "foundation/database_backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/app_path.h"

namespace {
QString Absolute(const QString& folder) {
  const QString f = QDir::fromNativeSeparators(folder);
  return QDir::isAbsolutePath(f) ? f : WexoAppPath() + f;
}

// Replaces target by a copy of source; the old target stays until the copy
// is complete.
bool CopyOver(const QString& source, const QString& target) {
  const QString part = target + QStringLiteral(".part");
  QFile::remove(part);
  if (!QFile::copy(source, part)) return false;
  // QFile::rename refuses an existing target, so the old copy has to go first; the new one is
  // complete by now.
  QFile::remove(target);
  if (QFile::rename(part, target)) return true;
  QFile::remove(part);
  return false;
}

bool CopyInto(const QString& folder, const TDatabaseBackupPlan& plan, int aDays, const QDate& today) {
  const QString base = folder + u'/' + QFileInfo(plan.SourceFile).fileName();
  const bool copied = CopyOver(plan.SourceFile, base + today.toString(plan.DateFormat));
  // With aDays 7, a run on the 10th deletes the copy of the 3rd.
  if (aDays > 0) QFile::remove(base + today.addDays(-aDays).toString(plan.DateFormat));
  return copied;
}
}  // namespace

bool BackupDatabaseFile(const TDatabaseBackupPlan& plan, int aDays, const QDate& today) {
  if (plan.SourceFile.isEmpty() || !QFileInfo(plan.SourceFile).isFile()) return false;
  bool ok = true;
  if (!plan.BakPath.isEmpty()) {
    const QString folder = Absolute(plan.BakPath);
    if (!QDir().mkpath(folder)) return false;
    ok = CopyInto(folder, plan, aDays, today);
  } else {
    ok = CopyInto(QFileInfo(plan.SourceFile).absolutePath(), plan, aDays, today);
  }
  // CopyInto stands left of && so that the second copy is tried even when the first failed.
  if (!plan.BakPath1.isEmpty()) {
    const QString folder = Absolute(plan.BakPath1);
    if (QDir().mkpath(folder))
      ok = CopyInto(folder, plan, aDays, today) && ok;
    else
      ok = false;
  }
  return ok;
}
