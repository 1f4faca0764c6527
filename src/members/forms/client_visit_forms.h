// The follow-up visits: the editor TClientVisitEdiTForm ("会员回访编辑") and
// the list TClientVisitBrowseForm ("会员回访管理", one instance), over
// TClientVisitRule.
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"

class QCheckBox;
class QCloseEvent;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;
class TSearchFrame;
class TcxGridMenuPool;

class TClientVisitEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TClientVisitEdiTForm(QWidget* aOwner = nullptr);
  ~TClientVisitEdiTForm() override;

  // -1: a new visit; else the visit of that id.
  void SetAutoID(int aAutoID);
  int AutoID() const { return FAutoID; }
  void SetClientID(const QString& aClientID);
  bool SaveClientVisit();
  TClientDataSet& Visit() { return *cdsClientVisit; }

  QLineEdit *edtClientID, *edtContent, *edtWorkerID, *edtRemark;
  QDateEdit *dtpDate, *dtpNextDate;
  QLabel *lblName, *lblClientName, *lblAwoke;
  QPushButton *bbtnSave, *bbtnReturn;

 private:
  void LoadMember();
  std::unique_ptr<TClientDataSet> cdsClientVisit, cdsClient;
  int FAutoID = -1;
};

class TClientVisitBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TClientVisitBrowseForm(QWidget* aOwner = nullptr);
  ~TClientVisitBrowseForm() override;

  // A card number, a date with the reminder box ticked, "-1": nothing.
  void SetFindValue(const QString& aValue);
  void LoadClientVisits(const QString& aValue);
  void AddClientVisit();
  // "修改(&E)", a double click: right 124, the editor, the list on that visit.
  void EditClientVisit();
  void DeleteClientVisit();
  void ExportExcel();
  TClientDataSet& Visits() { return *cdsVClientVisit; }
  TcxGridMenuPool* GridMenu() const { return FMenu; }

  QTableView* grdVisit;
  QDateEdit *dtehStartDate, *dtehEndDate;
  QCheckBox* cbConnectDate;
  // The shops whose visits the period and the reminder list take.
  TCheckComboBox* cxccbShop;
  QPushButton *bbtnAdd, *bbtnEdit, *bbtnDelete, *bbtnRefresh, *bbtnReturn, *bbtnExport;
  TSearchFrame* SearchFrame1;

 protected:
  void closeEvent(QCloseEvent* aEvent) override;

 private:
  std::unique_ptr<TClientDataSet> cdsVClientVisit;
  TClientDataSet* FSearchView = nullptr;
  std::unique_ptr<TDataSetModel> FModel;
  TcxGridMenuPool* FMenu = nullptr;
  QString FFindValue;
};

extern TClientVisitBrowseForm* ClientVisitBrowseForm;
TClientVisitBrowseForm* ShowClientVisitBrowseForm(QWidget* aOwner, const QString& aFindValue);
