// Points exchange: the editor TIntegralChangeEdiTForm ("积分兑换") over
// TIntegralChangeEditor and the list TIntegralChangeBrowseForm
// ("积分兑换查询") with its deletion and tickets.
#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QWidget;
class TCheckComboBox;
class TClientDataSet;
class TReport;
class TDataSetModel;
class TIntegralChangeEditor;
class TcxGridMenuPool;

class TIntegralChangeEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TIntegralChangeEdiTForm(QWidget* aOwner = nullptr);
  ~TIntegralChangeEdiTForm() override;

  void SetAutoID(int aAutoID);
  TIntegralChangeEditor& Editor() { return *FEditor; }
  // The exchange's boxes into its row, then the save.
  bool SaveClick();
  void MemberBoxExit();
  void ReadCardClick();
  void PrintTicket();

  QLineEdit *dbeID, *dbeIntegral, *dbeRemark;
  QLabel *lblName, *lblIntegral, *lblMoney, *lblHint;
  QComboBox *dbcbehMode, *cxLookupComboBox1;
  QSpinBox* seAmount;
  QCheckBox* cbAutoPrint;
  QWidget* pnlgift;
  QTableView* grdSelGift;
  QPushButton *btnAddGift, *btnRemoveGift, *bbtnReadICard, *bbtnSave, *btnDesign, *bbtnReturn;

 private:
  void ShowMember();
  std::unique_ptr<TIntegralChangeEditor> FEditor;
  std::unique_ptr<TDataSetModel> FGiftModel;
};

class TIntegralChangeBrowseForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TIntegralChangeBrowseForm(QWidget* aOwner = nullptr);
  ~TIntegralChangeBrowseForm() override;

  void LoadIntegralChanges();
  void AddIntegralChange();
  void DeleteIntegralChange();
  // The overview's jump: the pickers and a filter of the list.
  void ShowRecords(const QDateTime& aFrom, const QDateTime& aTo, const QString& aFilter);
  TClientDataSet& List() { return *cdsVIntegralChange; }
  // "票据补打(礼品)", "设计票据(礼品)" and "栖鹭守望" of the popup.
  void ReprintGiftTicket();
  void DesignGiftTicket();
  void ShowCamera();
  // The gift ticket's print (tests look at the report instead).
  std::function<void(TReport&)> PrintOutput;

  QDateEdit *dtpStart, *dtpEnd;
  TCheckComboBox* cxccbShop;
  QTableView* grdIntegral;
  QLabel* lblFooter;
  QPushButton *bbtnAdd, *bbtnEdit, *bbtnDelete, *bbtnRefresh, *bbtnPrint, *bbtnReturn;

 private:
  void UpdateFooter();
  std::unique_ptr<TClientDataSet> cdsVIntegralChange;
  std::unique_ptr<TDataSetModel> FModel;
  TcxGridMenuPool* FMenu = nullptr;
};
