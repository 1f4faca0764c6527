// The staff event windows of one design: TStaffEventBrowseForm (the list of
// a kind by period and shops, with add, edit, delete, print and export) and
// TStaffEventEdiTForm (one record), configured by the kind; named per kind:
// THortativeBrowseForm/THortativeEdiTForm, TWorkerStudyBrowseForm/
// TWorkerStudyEdiTForm, TExpensesBrowseForm/TExpensesEdiTForm.
#pragma once
#include <functional>
#include <map>
#include <memory>

#include "foundation/base_form.h"
#include "staff/staff_event.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;
class TcxGridMenuPool;
class TGridLayoutFile;

class TStaffEventEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  TStaffEventEdiTForm(TStaffEventKind aKind, QWidget* aOwner = nullptr);
  ~TStaffEventEdiTForm() override;

  // -1: a new record.
  void SetAutoID(int aAutoID);
  // Puts the worker (archives id) into the record; his box is then fixed.
  void SetWorkerID(const QString& aArchivesID);
  void WorkerLeft();
  void Save();
  TClientDataSet& Record() { return FEdit->Record(); }

  std::map<QString, QWidget*> Inputs;  // by field
  QLineEdit* edtWorker = nullptr;
  QComboBox* cbbWorker = nullptr;  // the chooser of a WorkerChoice
  QLabel* lblWorkerName = nullptr;
  QPushButton *btnSave, *btnClose;
  QFrame* pnlAWoke;

 private:
  void ShowRecord();
  void Write(const QString& aField, const QString& aText);
  // The chooser's workers of the shop.
  void LimitWorkers(const QString& aShopID);
  // The read-only fields of the chosen worker (archives id).
  void ShowWorkerDetails(const QString& aArchivesID);
  std::vector<std::pair<QString, QLabel*>> FWorkerDetails;
  TStaffEventKind FKind;
  std::unique_ptr<TStaffEventEdit> FEdit;
  bool FShowing = false;
};

class TStaffEventBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  TStaffEventBrowseForm(TStaffEventKind aKind, QWidget* aOwner = nullptr);
  ~TStaffEventBrowseForm() override;

  TStaffEventQuery Query() const;
  void LoadData();
  void AddRecord();
  void EditRecord();
  void DeleteRecord();
  TClientDataSet& Rows() { return *FRows; }
  const TStaffEventKind& Kind() const { return FKind; }
  // The dialog, modal (tests replace it): -1 for a new record.
  std::function<void(int aAutoID, const QString& aArchivesID)> ShowEdit;
  // The export file of the pop-up's "导出Excel" (a save dialog unless replaced).
  std::function<QString()> AskExportFile;
  void ExportExcel();
  void ResetGrid();  // "还原表格"

  QCheckBox *chkStart = nullptr, *chkEnd = nullptr;
  // Date edits; a kind of moments empties one by its minimum.
  QDateTimeEdit *dtStart, *dtEnd;
  QLineEdit* edtWorker = nullptr;
  QRadioButton *rbByDate = nullptr, *rbByReminder = nullptr;
  TCheckComboBox* cbbShop;
  QTableView* grid;
  QLabel* lblCount;
  QPushButton *btnAdd, *btnEdit, *btnDelete, *btnRefresh, *btnPrint, *btnClose;

 protected:
  void FormCloseQuery(bool& CanClose) override;

 private:
  bool Allowed(int aRight);
  TStaffEventKind FKind;
  std::unique_ptr<TClientDataSet> FRows;
  TDataSetModel* FModel;
  TcxGridMenuPool* FPool;
  TGridLayoutFile* FLayout = nullptr;
};

// The named windows of the kinds.
class THortativeBrowseForm : public TStaffEventBrowseForm {
  Q_OBJECT
 public:
  explicit THortativeBrowseForm(QWidget* aOwner = nullptr);
};
class THortativeEdiTForm : public TStaffEventEdiTForm {
  Q_OBJECT
 public:
  explicit THortativeEdiTForm(QWidget* aOwner = nullptr);
};
class TWorkerStudyBrowseForm : public TStaffEventBrowseForm {
  Q_OBJECT
 public:
  explicit TWorkerStudyBrowseForm(QWidget* aOwner = nullptr);
};
class TWorkerStudyEdiTForm : public TStaffEventEdiTForm {
  Q_OBJECT
 public:
  explicit TWorkerStudyEdiTForm(QWidget* aOwner = nullptr);
};
class TExpensesBrowseForm : public TStaffEventBrowseForm {
  Q_OBJECT
 public:
  explicit TExpensesBrowseForm(QWidget* aOwner = nullptr);
};
class TExpensesEdiTForm : public TStaffEventEdiTForm {
  Q_OBJECT
 public:
  explicit TExpensesEdiTForm(QWidget* aOwner = nullptr);
};
