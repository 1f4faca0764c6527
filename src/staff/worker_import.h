// Staff import from a workbook without the window: the first sheet read
// whole by the reading rules into editable rows, then each row saved alone
// as a new worker of fourteen fields, kept in the rows when refused.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TClientDataSet;

// "领班卡" 1, "技师卡" 2, "清理卡" 3, "茶水卡" 4, any other text 0.
int ImportCardType(const QString& aText);

class TWorkerImport {
 public:
  TWorkerImport();
  ~TWorkerImport();

  void LoadHeadShips();  // the staff job titles
  // Replaces the rows with the sheet's; aErrors gets one line per
  // unreadable join date. An unreadable workbook raises EWexoException;
  // the rows read so far stay.
  void ReadRows(const std::vector<QStringList>& aSheet, QStringList& aErrors);
  void ReadFile(const QString& aFileName, QStringList& aErrors);
  // 导入: each row from the first, saved alone; saved rows leave the list.
  // aStep runs after each row (the window stays responsive).
  void Import(QStringList& aSucceeded, QStringList& aFailed, const std::function<void(int)>& aStep = {});
  TClientDataSet& Rows() { return *FRows; }

 private:
  bool SaveRow(QString& aMessage);
  std::unique_ptr<TClientDataSet> FRows, FHeadShips;
};
