// An ini file of any content, read through every reader, then written one
// key: the key reads back as written and every other key as before.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <unistd.h>

#include "fuzz/fuzz_require.h"
#include "platform/ini_file.h"

namespace {

QString gPath;

// Every section's values, as the readers give them; a section without keys
// counts as none.
std::map<QString, QStringList> ReadAll(const TIniFile& ini) {
  std::map<QString, QStringList> all;
  for (const QString& s : ini.ReadSections()) {
    QStringList values = ini.ReadSectionValues(s);
    for (const QString& k : ini.ReadSection(s)) {
      Require(ini.ValueExists(s, k), "a listed key does not exist");
      int i;
      TIniFile::ParseInteger(ini.ReadString(s, k, QString()), &i);
      ini.ReadInteger(s, k, 0);
      ini.ReadFloat(s, k, 0);
    }
    if (!values.isEmpty()) all[s.toCaseFolded()] = values;
  }
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
  const QString dir = QStringLiteral("%1/wexo-ini-fuzz-%2").arg(base).arg(::getpid());
  QDir().mkpath(dir);
  gPath = dir + QStringLiteral("/Fuzz.ini");
  std::atexit([] { QDir(QFileInfo(gPath).path()).removeRecursively(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    QFile f(gPath);
    Require(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the file");
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  TIniFile ini(gPath);
  std::map<QString, QStringList> before = ReadAll(ini);

  // A new key in the first section (or a new section), then removed again.
  // A section name with a line break inside is written as another name.
  QString section = before.empty() ? QStringLiteral("Fuzz") : ini.ReadSections().front();
  if (section.contains(u'\r')) section = QStringLiteral("Fuzz");
  const QString key = QStringLiteral("FuzzKey");
  const bool had = ini.ValueExists(section, key);
  ini.WriteString(section, key, QStringLiteral("值 1"));
  Require(ini.ReadString(section, key, QString()) == QStringLiteral("值 1"), "a written key reads back otherwise");
  std::map<QString, QStringList> after = ReadAll(ini);
  if (!had) {
    QStringList& values = after[section.toCaseFolded()];
    values.removeAll(QStringLiteral("FuzzKey=值 1"));
    if (values.isEmpty()) after.erase(section.toCaseFolded());
    Require(after == before, "a write changed another key");
    ini.DeleteKey(section, key);
    Require(ReadAll(ini) == before, "deleting the written key changed another key");
  }
  if (!before.empty()) ini.EraseSection(before.begin()->first);
  return 0;
}
