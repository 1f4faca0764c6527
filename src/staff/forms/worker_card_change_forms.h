// Staff card changes: TWorkerCardChangeBrowseForm "职员换卡浏览" and
// TWorkerCardChangeForm "技师换卡编辑" (the change and the worker's new card
// saved together).
#pragma once
#include <functional>
#include <memory>

#include "foundation/base_form.h"

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;
class TWorkerCardChange;
class TcxGridMenuPool;

// FChange owns the record being edited. TWorkerCardChange is only forward-declared here, so code
// that calls members through Change() has to include its full definition.
class TWorkerCardChangeForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TWorkerCardChangeForm(QWidget* aOwner = nullptr);
  // Defined out of line, where TWorkerCardChange is complete, because unique_ptr cannot delete a
  // type that is only forward-declared.
  ~TWorkerCardChangeForm() override;

  void SetID(const QString& aID);
  void WorkerLeft();
  void NewCardLeft();
  void Save();
  // The reference points into FChange and ends with the form.
  TWorkerCardChange& Change() { return *FChange; }

  QDateEdit* dtDate;
  QLineEdit *edtWorker, *edtOldCard, *edtNewCard, *edtMoney;
  QComboBox *cbbReason, *cbbShop;
  QPushButton *btnSave, *btnCancel;
  QFrame* pnlAWoke;

 private:
  void ShowRecord();
  void Write(const char* aField, const QString& aText);
  std::unique_ptr<TWorkerCardChange> FChange;
  QString FID;
  bool FShowing = false;
};

class TWorkerCardChangeBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TWorkerCardChangeBrowseForm(QWidget* aOwner = nullptr);
  ~TWorkerCardChangeBrowseForm() override;

  void LoadData();
  void AddRecord();
  void EditRecord();
  void DeleteRecord();
  TClientDataSet& Rows() { return *FRows; }
  // Empty until a function is assigned; calling it while empty throws std::bad_function_call.
  std::function<void(const QString& aID)> ShowEdit;

  QDateEdit *dtStart, *dtEnd;
  TCheckComboBox* cbbShop;
  QTableView* grid;
  QLabel* lblCount;
  QPushButton *btnAdd, *btnEdit, *btnDelete, *btnRefresh, *btnPrint, *btnClose;

 private:
  // Destroyed before the QObject base deletes its children, so a child that still reads these rows
  // has to be detached in the destructor.
  std::unique_ptr<TClientDataSet> FRows;
  TDataSetModel* FModel;
  TcxGridMenuPool* FPool;
};
