// Small widgets the member windows build alike: a named button that is not
// the dialog's default, a named day edit with its calendar and a grid's
// column chooser.
#pragma once
#include <QGroupBox>
#include <QString>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QKeyEvent;
class QPushButton;
class QTableView;
class QWidget;
class TCheckComboBox;
class TClientDataSet;

QPushButton* MemberFormButton(QWidget* aOwner, const char* aName, const QString& aText);
// Today, shown as yyyy-MM-dd.
QDateEdit* MemberFormDayEdit(QWidget* aOwner, const char* aName);
// The shop check list "cxccbShop", filled; enabled with right 23.
TCheckComboBox* MemberFormShopBox(QWidget* aOwner);
// A one-shop lookup of the shared shops: the current shop chosen and, with
// right 23, enabled; none chosen and disabled without a current shop.
QComboBox* MemberFormShopLookup(QWidget* aOwner, const char* aName);

// The entry windows' keys: Enter outside a button moves to the next control,
// Escape puts the focus somewhere of the window's choosing.
enum class TMemberFormKey { Other, Next, Escape };
TMemberFormKey MemberFormEntryKey(const QKeyEvent* aEvent);

// "栖鹭守望" of a list: right 273 (its refusal said), then the devices'
// capture centre on aRows, the record's F_AUTOID as key.
void ShowListCaptureCentre(QWidget* aOwner, TClientDataSet* aRows, int aActionType);

// "请选择要查看/打印的列" (hidden till opened): every column's caption of the
// grid, three a row, ticked when shown; "确定" shows and hides the columns as
// ticked, "取消" closes.
class TColumnSetupPanel : public QGroupBox {
 public:
  TColumnSetupPanel(QTableView* aGrid, QWidget* aOwner);
  void Open();
  void Apply();
  // The columns hidden now (a restored layout) are kept hidden as if
  // chosen here.
  void KeepHiddenColumns();
  std::vector<QCheckBox*> Checks;

 private:
  QTableView* FGrid;
  QGridLayout* FChecks;
  std::vector<bool> FHidden;  // the columns "确定" hid, by model column
};
