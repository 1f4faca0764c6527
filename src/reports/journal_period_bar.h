// The business journals' window with its period bar: the shops, the quick
// periods, the period editors and 营业时间/日结时间 with the closed days; and
// the pay types a journal has a column for.
#pragma once
#include <QString>
#include <QStringList>

#include "foundation/base_form.h"

class QBoxLayout;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QHBoxLayout;
class QRadioButton;
class QWidget;
class TCheckComboBox;
class TClientDataSet;
class TSearchFrame;

// A journal window with the bar; its controls stay reachable from the
// windows that open it on one record.
class TJournalPeriodForm : public TBaseForm {
  Q_OBJECT

 public:
  using TBaseForm::TBaseForm;

  TCheckComboBox* cxccbShop = nullptr;
  QComboBox* cbYestDateTime = nullptr;
  QDateTimeEdit* dbdtehStart = nullptr;
  QDateTimeEdit* dbdtehEnd = nullptr;
  QGroupBox* grpDayLock = nullptr;
  QRadioButton* rbBusinessTime = nullptr;
  QRadioButton* rbDayLock = nullptr;
  QComboBox* cbbDate = nullptr;  // the closed days, "start -> end"
  TSearchFrame* SearchFrame1 = nullptr;

 protected:
  // The controls made and laid into aBar; the kind chosen by the shop's
  // day reports (日结时间 with the closed days filled, else 营业时间 alone).
  void BuildPeriodBar(QHBoxLayout* aBar);
  // With 日结时间: the chosen closed day's two ends, trimmed; false otherwise.
  bool DayLockPeriod(QString& oStart, QString& oEnd) const;
  // The search frame in its own row of aRoot, over aList by the stored
  // conditions of aTable.
  void BuildSearchFrame(QBoxLayout* aRoot, const QString& aTable, TClientDataSet* aList);
  // The frame's search ran over the list: the footer shows the rows left.
  virtual void SearchFiltered() {}

 private:
  TClientDataSet* FSearched = nullptr;
};

// The names of the shared pay-type table, read with its filter off.
QStringList PayTypeTableNames();
