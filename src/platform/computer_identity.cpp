/*
 * Takes the first non-empty first line of the candidate files, trimmed; a file that cannot be
 * opened reads as empty, so the search moves on.
 */
#include "platform/computer_identity.h"

#include <QFile>
#include <QSysInfo>

namespace {
QString ReadFirstLine(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(f.readLine()).trimmed();
}
}  // namespace

QString ComputerIdentity() {
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    const QString id = ReadFirstLine(QString::fromLatin1(path));
    if (!id.isEmpty()) return id;
  }
  return QSysInfo::machineHostName();
}
