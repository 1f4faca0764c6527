// The attendance lists: the defers "上班考勤延时调整" with their editor
// "员工上班考勤延时调整", the attendance report "考勤报表", the manual list
// "手工考勤" and its editor "手工考勤编辑".
#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "foundation/base_form.h"

// These classes are named here in pointers, references and template arguments alone, so a
// declaration is enough. A source file that touches their members has to include the full headers.
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;
class TModuleRegistry;
class TReport;
class TSearchFrame;
class TcxGridMenuPool;

// The form owns its rows through FRows and lends them out by reference, so what Rows() returns
// must not be kept longer than the form itself.
class TAttenDanceDeferBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TAttenDanceDeferBrowseForm(QWidget* aOwner = nullptr);
  // Declared here and defined in a source file because TClientDataSet is incomplete in this
  // header: the unique_ptr needs the full class to delete it, and a destructor generated here
  // would not compile.
  ~TAttenDanceDeferBrowseForm() override;
  static TAttenDanceDeferBrowseForm* Open();  // the one open now, or null
  void LoadData();
  void DeleteRow();
  TClientDataSet& Rows() { return *FRows; }
  // The widget pointers have no initial value, so the constructor must set them before anything
  // reads them.
  QDateEdit* dtStart;
  QDateEdit* dtEnd;
  QLineEdit* edtWorker;
  TCheckComboBox* clcbShop;
  QPushButton *bbtnRefresh, *bbtnAdd, *bbtnEdit, *bbtnDelete, *bbtnPrint, *bbtnClose;
  QTableView* grid;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  std::unique_ptr<TClientDataSet> FRows;
  TDataSetModel* FModel;
};

class TAttenDanceDeferEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TAttenDanceDeferEdiTForm(QWidget* aOwner = nullptr);
  ~TAttenDanceDeferEdiTForm() override;
  // Loads the defer, or (empty) starts a new one.
  void SetID(const QString& aID);
  void SetWorkerID(const QString& aWorkerID);
  // Leaving the worker number field.
  bool CheckWorker();
  bool Save();
  TClientDataSet& Row() { return *FRow; }
  QLineEdit* edtWorker;
  QDateTimeEdit* dtPre;
  QDateTimeEdit* dtPreWorker;
  QDateEdit* dtNext;
  QLineEdit* edtMinute;
  QLineEdit* edtCause;
  QPushButton *bbtnSave, *bbtnClose;
  int HintMilliseconds = 1000;

 private:
  void ShowRow();
  void WriteTimes();
  QString FID;
  QString FLoadedWorker;
  // A default QDate is null, so isValid() is false until a day has been stored.
  QDate FLoadedDay;
  std::unique_ptr<TClientDataSet> FRow;
  bool FShowing = false;
};

// Base of the manual list as well as a form of its own. The protected members are what the derived
// list shares with it; the private section the other forms have is absent for that reason.
class TAttendanceBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TAttendanceBrowseForm(QWidget* aOwner = nullptr);
  ~TAttendanceBrowseForm() override;
  void LoadData();
  void Print();
  TClientDataSet& Rows() { return *FRows; }
  QCheckBox* chkStart;
  QCheckBox* chkEnd;
  QDateEdit* dtStart;
  QDateEdit* dtEnd;
  TCheckComboBox* clcbShop;
  TSearchFrame* SearchFrame1;  // the report's; hidden in the manual list
  QPushButton *bbtnRefresh, *bbtnPrint, *bbtnClose;
  QTableView* grid;
  // Shows the filled report (a preview unless replaced).
  std::function<void(TReport&)> ShowPrint;

 protected:
  std::unique_ptr<TClientDataSet> FRows;
  TDataSetModel* FModel;
  TcxGridMenuPool* FPool = nullptr;
  TClientDataSet* FSearched = nullptr;
  QHBoxLayout* FButtons = nullptr;
  bool FManual = false;
};

// Inherits the rows, the filters, LoadData and Print, and adds the three row commands with their
// buttons and a label.
class TAttendanceHandcraftAddForm : public TAttendanceBrowseForm {
  Q_OBJECT

 public:
  explicit TAttendanceHandcraftAddForm(QWidget* aOwner = nullptr);
  ~TAttendanceHandcraftAddForm() override;
  void AddRow();
  void EditRow();
  void DeleteRow();
  QPushButton *bbtnAdd, *bbtnEdit, *bbtnDelete;
  QLabel* lblCount;
};

class TAttendanceHandcraftAddEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TAttendanceHandcraftAddEdiTForm(QWidget* aOwner = nullptr);
  ~TAttendanceHandcraftAddEdiTForm() override;
  void SetAutoID(const QString& aAutoID);
  // Leaving the worker editor: the shift of the row's date from the roster.
  void TakeRosterShift();
  bool Confirm();
  // Dereferences FRow without a test, so it may be called only while the form holds a row set.
  TClientDataSet& Row() { return *FRow; }
  QComboBox* cbbWorker;
  QDateTimeEdit* dtTime;
  QLineEdit* edtRemark;
  QComboBox* cbbShop;
  QComboBox* cbbSchedule;
  QComboBox* cbbState;
  QComboBox* cbbOnDuty;
  QCheckBox* chkUpdateState;
  QPushButton *bbtnOK, *bbtnCancel;

 private:
  void WriteRow();
  QString FAutoID;
  int FTmpAutoID = -10000;
  std::unique_ptr<TClientDataSet> FRow;
};

// Called at the end of RegisterAttendanceSetup with the same registry, so a caller of that
// function must not register these lists a second time.
void RegisterAttendanceLists(TModuleRegistry& aRegistry);
