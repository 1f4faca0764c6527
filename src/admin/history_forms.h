// "清空历史数据": old business data cleared kind by kind through
// RunClearHistory, each clearing logged with its note; "恢复历史数据": the
// cleared takings and recharges brought back. Thin above history_setup.h.
#pragma once
#include <QString>
#include <memory>

#include "admin/history_setup.h"
#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TClientDataSet;

class TClearHistoryDataForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TClearHistoryDataForm(QWidget* aOwner = nullptr);
  ~TClearHistoryDataForm() override;

  // What the boxes choose, and the note built from it.
  TClearChoice Choice() const;
  QString Note() const { return FNote; }
  bool IsChecked() const { return !FNote.isEmpty(); }
  // "清除数据(&C)".
  void ClearData();
  // The log row being prepared (F_AUTOID -1 until it is saved).
  TClientDataSet* cdsClearHistory() const { return FLog.get(); }
  // The box of a kind, by the order of clearing.
  QCheckBox* KindBox(TClearKind aKind) const { return FKindBoxes[int(aKind)]; }

  QCheckBox* cbClearHistory;
  QCheckBox* cbClearAll;
  QCheckBox* chkClearStopCard;
  QRadioButton* rbGatheringAll;
  QRadioButton* rbGatheringNoMember;
  QComboBox* dblcehShop;
  QLineEdit* edtMemberID;
  QCheckBox* chkStartDate;
  QCheckBox* chkEndDate;
  QDateTimeEdit* dtpStartDate;
  QDateTimeEdit* dtpEndDate;
  QPushButton* bbtnClear;
  QPushButton* bbtnClose;
  QFrame* pnlAWoke;

 private:
  void PrepareLog();
  // Saves the prepared row with the note; false (told) on a refusal.
  bool SaveLog(const QString& aNote);
  void CheckMember();
  QCheckBox* FKindBoxes[ClearKindCount] = {};
  std::unique_ptr<TClientDataSet> FLog;
  QString FNote;
};

class TResumeHistoryDataForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TResumeHistoryDataForm(QWidget* aOwner = nullptr);
  // "恢复数据(&R)".
  void ResumeData();

  QCheckBox* cbResumeAll;
  QCheckBox* cbResumeSupplement;
  QCheckBox* cbResumeGathering;
  QCheckBox* chkStartDate;
  QCheckBox* chkEndDate;
  QDateTimeEdit* dtpStartDate;
  QDateTimeEdit* dtpEndDate;
  QLineEdit* edtMemberID;
  QComboBox* dblcehShop;
  QPushButton* bbtnResume;
  QPushButton* bbtnClose;
  QFrame* pnlAWoke;
};
