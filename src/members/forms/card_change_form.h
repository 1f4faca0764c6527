// TCardChangeForm ("换卡/转卡管理"): the card transfers and replacements of
// a period and of chosen shops, new ones through the card change window,
// the receipts reprinted, the list printed and exported.
#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "foundation/base_form.h"

class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TReport;
class TClientDataSet;
class TColumnSetupPanel;
class TDataSetModel;
class TcxGridMenuPool;

class TCardChangeForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TCardChangeForm(QWidget* aOwner = nullptr);
  ~TCardChangeForm() override;

  // The server's list, or the cloud's with EnableOnlineMemberService.
  void LoadDataSource();
  // "换卡(&C)" (aTransfer false) and "转卡(&M)": the right or an approval,
  // the change window, the list again.
  void NewChange(bool aTransfer);
  void ReprintCardChange();
  void ReprintViewCardChange();
  // "栖鹭守望": right 273, the capture centre on the list.
  void ShowCamera();
  void PrintList();
  // The overview's jump: the period and a filter of the list.
  void ShowRecords(const QDateTime& aFrom, const QDateTime& aTo, const QString& aFilter);
  TClientDataSet& List() { return *cdsCardChangeLog; }

  QDateTimeEdit *dbDateEhStart, *dbDateEhEnd;
  TCheckComboBox* cxccbShop;
  QPushButton *bbtnAdd, *bbtnEdit, *bbtnRefresh, *bbtnPrint, *bbtnSetUp, *bbtnImportExcel, *bbtnReturn;
  QCheckBox* cbCardChange;
  // The receipts' preview (tests look at the report instead).
  std::function<void(TReport&)> PreviewOutput;
  QTableView* cxgrdCardChange;
  // Under the list: the number of changes and the money they moved.
  QLabel* lblFooter;
  TColumnSetupPanel* pnlSetup;

 private:
  void LoadDataSourceOnline();
  void UpdateFooter();
  std::unique_ptr<TClientDataSet> cdsCardChangeLog;
  std::unique_ptr<TDataSetModel> FModel;
  TcxGridMenuPool* FMenu = nullptr;
};
