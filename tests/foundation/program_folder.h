// A temporary program folder for the duration of a test: the settings files
// of the test are written there, never beside the test executable.
#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "foundation/app_path.h"
#include "platform/ini_file.h"

// Readable texts in the failures of these tests.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class ProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    SetWexoAppPath(FDir.path());
  }
  void TearDown() override { SetWexoAppPath(QString()); }

  QString Path(const QString& name) const { return FDir.path() + u'/' + name; }
  bool Exists(const QString& name) const { return QFile::exists(Path(name)); }
  // The ini file of the program folder, read and written behind the
  // accessors' backs.
  TIniFile Ini(const QString& name) const { return TIniFile(Path(name)); }
  QStringList Entries() const { return QDir(FDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

 private:
  QTemporaryDir FDir;
};
