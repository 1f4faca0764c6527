// TConstrastRule: brings a local copy of a dataset in line with the
// server's (the source): rows the copy lacks are added, rows that differ are
// amended, rows the source no longer has are deleted. What it does is written
// to the day's log file in "LocalData" and shown through FFuncViewLog.
#pragma once
#include <QString>
#include <functional>

class TClientDataSet;

class TConstrastRule {
 public:
  TConstrastRule() = default;
  virtual ~TConstrastRule() = default;

  // Receives the text of each log line (optional).
  std::function<void(const QString& aLine)> FFuncViewLog;

  // Appends a copy of every source row whose key the local copy lacks.
  bool AddLocalExist(TClientDataSet* FcdsSource, TClientDataSet* FcdsLocal, const QString& aKeyFiledName);
  // Copies the differing values of every local row from its source row.
  bool AmendLocalUnlike(TClientDataSet* FcdsSource, TClientDataSet* FcdsLocal, const QString& aKeyFiledName);
  // Deletes every local row whose key the source lacks.
  bool DelLocalSpilth(TClientDataSet* FcdsSource, TClientDataSet* FcdsLocal, const QString& aKeyFiledName);
  // The first of F_ID, F_AUTOID, F_USERNAME, F_TABLENAME, F_NAME the dataset has.
  static QString GetKeyName(TClientDataSet* aCds);
  // The program folder + "LocalData/", created when missing.
  static QString CreateLogDirectory();
  // Appends "time:aStr" to the day's file of the kind (0 "BaseUpdate ",
  // 1 "CheckOutUpdate ", 2 "BaseImport ", other "DefaultUpdate ").
  void WriteLog(const QString& aStr, int aType);
};
