// The member import from a workbook without its window: the template, the
// first sheet read into rows of the fourteen columns, and the import that
// sends each row alone to the server (the member with, in the card-centred
// mode, its consumption card and hand tag, and its balance-log row, in one
// call); refused rows stay and go to the error workbook.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TClientDataSet;

// The fourteen headings, in the sheet's column order.
QStringList ClientImportHeadings();
// The grid fields of the fourteen columns, in the same order.
QStringList ClientImportFields();
// The error workbook's name, beside the executable.
inline const QString ClientImportErrorFile = QStringLiteral("InportClientError.xlsx");

class TClientImport {
 public:
  TClientImport();
  ~TClientImport();

  // "导出模板": the headings and the note; false with the reason.
  static bool WriteTemplate(const QString& aFileName, QString& oError);

  // Replaces the rows with the sheet's; aErrors gets a line per birthday
  // that is no date. Number cells stay as read: one that is no number
  // refuses its row at the import. A first row holding the headings is
  // left out.
  void ReadRows(const std::vector<QStringList>& aSheet, QStringList& aErrors);
  // The same from a workbook; an unreadable one raises EWexoException.
  void ReadFile(const QString& aFileName, QStringList& aErrors);

  // "导入": each row alone; taken rows leave the grid, refused ones stay,
  // are listed with the server's reason and are written to the error
  // workbook (aErrorFile, by default the one beside the executable), which
  // is written even when the run ends through an error. aStep runs after
  // each row.
  void Import(QStringList& aDone, QStringList& aFailed, const std::function<void(int)>& aStep = {},
              const QString& aErrorFile = QString());
  QString ErrorFilePath() const;

  TClientDataSet& Rows() { return *FRows; }

 private:
  // aKey: the string cipher's key, read once for the run; oMessage the
  // server's reason for a refused row.
  bool ImportRow(const QStringList& aValues, const QString& aKey, QString& oMessage);
  std::unique_ptr<TClientDataSet> FRows;
};
