// TGoodsEdiTForm: the goods editor's window over TGoodsEditor; the main
// panel's fields, the tabs "提成设置" (commissions and periods) and "K5设置"
// (the touch console's category).
#pragma once
#include <QString>
#include <memory>
#include <vector>

#include "foundation/base_form.h"
#include "platform/variant.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;
class TGoodsEditor;

class TGoodsEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TGoodsEdiTForm(QWidget* aOwner = nullptr);
  ~TGoodsEdiTForm() override;

  // Set in this order by the opener.
  void SetShowType(const QString& aKind);
  void SetID(const QString& aID);
  void SetCanChangeID(bool aCanChange) { FCanChangeID = aCanChange; }

  TGoodsEditor& Editor() { return *FEditor; }
  void Save();
  void ChooseTemplate();

  QLineEdit *edtShowID, *edtName, *edtPrice, *edtVipPrice, *edtCost, *edtStartTimes, *edtBarcode, *edtRemark,
      *edtNewCategory;
  QComboBox *cbbUnit, *cbbType, *cbbType1, *cbbK5Type, *cbbK5Category;
  // The item's other settings: voice text, cost kind, safety stock, therapy
  // kind, technicians, turns, time pricing, free minutes, job-title marks,
  // areas, the switches, and who created and last changed it.
  QLineEdit *edtPolyphone, *edtSafeAmount, *edtHumanAmount, *edtFallTime, *edtStartTimes2, *edtStartTimesPrice, *edtTimes,
      *edtTimesPrice, *edtTimeKeeping;
  QComboBox *cbbCostType, *cbbTimingType, *cbbCaseHistoryType;
  TCheckComboBox *ccbHeadShipTrait, *ccbArea;
  QCheckBox *chkCanRebate, *chkStopped, *chkIsPackage, *chkIsSmall, *chkIsOverTime, *chkIsInputDeduct, *chkIsCleanWater,
      *chkIsExternalSound, *chkIsHastenClock;
  QLabel *lblCreated, *lblModified, *lblTimeCaption;
  // The secondary unit's boxes (not shown; the editor keeps that row).
  QComboBox* cbbUnit2;
  QLineEdit *edtRate, *edtBarcode2;
  QTabWidget* pgcGoods;
  QTableView *grdDeduct, *grdTime;
  QPushButton *bbtnSave, *bbtnClose, *bbtnTemplate, *bbtnClientPrice, *bbtnSaveCategory;
  QFrame* pnlHint;
  int HintMilliseconds = 1000;

 private:
  void ShowRecord();
  void FillK5Categories();
  std::unique_ptr<TGoodsEditor> FEditor;
  TDataSetModel *FDeductModel, *FTimeModel;
  bool FCanChangeID = false;
  bool FShowing = false;
  std::vector<std::pair<QLineEdit*, QString>> FEdits;
  std::vector<std::pair<QComboBox*, QString>> FCombos;
  // A tick box, its field and the value a tick stores (the other is 1 - it).
  struct TCheck {
    QCheckBox* Box;
    QString Field;
    int On;
  };
  std::vector<TCheck> FChecks;
  // The caption beside each box, hidden with it.
  std::vector<std::pair<QWidget*, QLabel*>> FLabels;
  void SetShown(QWidget* aBox, bool aShown);
  void WriteGoods(const QString& aField, const Variant& aValue);
};
