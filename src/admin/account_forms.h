// The book of income and expense: the entry window "收支新增" (new entries
// only, one after another) and the list "收支查询" of a period and shops.
// The sign and daily-amount rules are in office_setup.h.
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;
class TEditGroup;
class TSearchFrame;

class TAccountDetailEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TAccountDetailEdiTForm(QWidget* aOwner = nullptr);
  ~TAccountDetailEdiTForm() override;

  int AutoID() const { return FAutoID; }
  // Refreshes the handlers, loads the entry; a negative number starts a
  // new one.
  void SetAutoID(int aAutoID);
  // "保存(&S)": true when the entry reached the server.
  bool SaveEntry();
  TClientDataSet* cdsAccountDetail() const { return FDetail.get(); }
  TClientDataSet* cdsHandle() const { return FHandlers.get(); }

  TEditGroup* gbEdit;
  QLineEdit* edtID;
  QComboBox* cbbType;
  QLineEdit* edtAmount;
  QComboBox* cbbHandle;
  QComboBox* cbbShop;
  QCheckBox* chkDays;
  QDateEdit* dtpStart;
  QDateEdit* dtpEnd;
  QPushButton* bbtnSave;
  QPushButton* bbtnClose;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  QString ChosenKind() const;
  std::unique_ptr<TClientDataSet> FDetail;
  std::unique_ptr<TClientDataSet> FTypes;
  std::unique_ptr<TClientDataSet> FHandlers;
  int FAutoID = -1;
};

class TAccountDetailBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TAccountDetailBrowseForm(QWidget* aOwner = nullptr);
  ~TAccountDetailBrowseForm() override;

  void LoadData();
  void AddEntry();
  void DeleteEntry();
  TClientDataSet* cdsAccountDetail() const { return FList.get(); }
  // Runs each entry window the list opens (tests answer it); empty: exec().
  std::function<void(TAccountDetailEdiTForm& aEntry)> RunEntry;

  TCheckComboBox* clcbShop;
  QLineEdit* edtStart;
  QLineEdit* edtEnd;
  TSearchFrame* frmSearch;
  QPushButton* bbtnAdd;
  QPushButton* bbtnDelete;
  QPushButton* bbtnRefresh;
  QPushButton* bbtnPrint;
  QPushButton* bbtnClose;
  QTableView* grid;

 private:
  std::unique_ptr<TClientDataSet> FList;
  TClientDataSet* FSearched = nullptr;
  TDataSetModel* FModel;
};
