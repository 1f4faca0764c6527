// TInputTicketFrom ("消费券"): the vouchers of the open bill at checkout,
// entered by number or holder or created on the spot, with the line each
// one pays and the bill's totals. The rules are TInputTicket's; the ticks
// are kept in "GridIni\InputTicketFrom.ini".
#pragma once
#include <memory>

#include "foundation/base_form.h"
#include "storedvalue/vouchers/input_ticket.h"

class QCheckBox;
class TBillSession;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QWidget;
class TDataSetModel;

class TInputTicketFrom : public TBaseForm {
  Q_OBJECT

 public:
  // The vouchers of aBill.
  explicit TInputTicketFrom(TBillSession& aBill, QWidget* aOwner = nullptr);
  ~TInputTicketFrom() override;

  TInputTicket& Rules() { return *FRules; }
  void btnAddClick();
  void btnDeleteClick();
  void btnOKClick();

  QLineEdit *edtNumber, *edtAmount;
  QRadioButton *rbNumber, *rbNew;
  QComboBox *cbbType, *cbbLine;
  QCheckBox *cbLine, *cbFilterSmall, *cbAutoChoose;
  QPushButton *btnAdd, *btnSetting, *btnOK, *btnDelete;
  QWidget* pnlSetting;
  QTableView* grdTicket;
  QLabel *lblTotal, *lblRebate;

 protected:
  void showEvent(QShowEvent* aEvent) override;
  void closeEvent(QCloseEvent* aEvent) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void ToRules();
  void FromRules();
  void FillLines();
  void ModeChanged();
  void PlaceFocus(TInputTicket::TFocus aFocus);
  void ReadSettings();
  void WriteSettings();
  QString SelectedTicketID() const;
  static QString SettingsFile();

  std::unique_ptr<TInputTicket> FRules;
  std::unique_ptr<TDataSetModel> FGridModel;
  QObject* FLineView = nullptr;
  bool FUpdating = false;
};

// Opens the entry modally over the open bill.
void ExecInputTicketForm(TBillSession& aBill, QWidget* aOwner);
