// TShowSatisfyCardForm ("满意卡提成浏览"): the technician lines that earned
// a satisfaction commission, and the day's log of every scan's result. A
// scan that finds no browser open makes a hidden one that stays.
#pragma once
#include "foundation/base_form.h"
#include "reception/satisfy_card_award.h"

class QDateTimeEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class TCheckComboBox;
class TReceptionGrid;

class TShowSatisfyCardForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TShowSatisfyCardForm(QWidget* aOwner = nullptr);
  ~TShowSatisfyCardForm() override;

  TSatisfyCardAward& Award() { return FAward; }
  void Refresh();
  void LoadLogList();

  QTabWidget* pgcMain;
  QDateTimeEdit *dtpStart, *dtpEnd;
  TCheckComboBox* ccbShop;
  QPushButton *btnRefresh, *btnClose;
  TReceptionGrid* grdSatisfy;
  QTreeWidget* lvLog;

 private:
  TSatisfyCardAward FAward;
};

// The browser open now (the menu's, or the hidden one of the scans).
TShowSatisfyCardForm* SatisfyCardBrowser();
// A scanned code: a satisfaction card is awarded through the open browser
// or a hidden new one; any other code is ignored.
void ShowSatisfyCardByCode(const QString& aText);
void OpenShowSatisfyCardForm(QWidget* aOwner);
