// The automatic copy of a local database file into the backup folders.
#pragma once
#include <QDate>
#include <QString>

struct TDatabaseBackupPlan {
  QString SourceFile;  // absolute
  QString BakPath;     // empty: the copy goes beside the source
  QString BakPath1;    // empty: no second copy
  QString DateFormat = QStringLiteral("yyyy-MM-dd");
};

// Copies the source to each backup folder as its file name followed by the
// date of today, and deletes the copy made aDays days earlier (aDays > 0).
// A relative folder lies in the program folder. Answers whether every copy
// asked for was made.
bool BackupDatabaseFile(const TDatabaseBackupPlan& plan, int aDays, const QDate& today);
