// The parts the staff rule lists share: TRuleListForm (the command row with
// the shop box, the read-only grid of the rules with its count, the
// commands wired), a field's text and the delete after the question; and
// the saved hint of the staff edit windows.
#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/base_form.h"

class QBoxLayout;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSetModel;
class Variant;

class TRuleListForm : public TBaseForm {
  Q_OBJECT

 public:
  ~TRuleListForm() override;

  QComboBox* cbbShop;
  QTableView* grid;
  QLabel* lblCount;
  QPushButton *btnAdd, *btnEdit, *btnDelete, *btnRefresh, *btnClose;

 protected:
  // "新增(&A)" to "返回(&R)" and the shop box "店号", the grid of the dataset
  // aDataName and its count "合计:0".
  TRuleListForm(QWidget* aOwner, const QString& aDataName);
  // The columns shown, and the commands: add, edit (also a double click),
  // delete and load (refresh and a change of shop); then the shop box is
  // filled and the rules loaded.
  void Start(const std::vector<std::pair<QString, QString>>& aColumns, std::function<void()> aAdd,
             std::function<void()> aEdit, std::function<void()> aDelete, std::function<void()> aLoad);
  // The rows as read: the grid and the count shown anew.
  void ShowRows();
  std::unique_ptr<TClientDataSet> FRows;
  TDataSetModel* FModel;
};

// Posts the rule and sends its changes: "内容没有改变无需保存" without any,
// "有错误产生，请检查！" and the server's message on a refusal (a count above
// 0 or -1). True when the server took them.
bool SendRuleDelta(TClientDataSet& aRule, const std::function<void(const Variant& aDelta, int& oErrorCount, QString& oMessage)>& aSend);
QPushButton* RuleButton(QWidget* aOwner, QBoxLayout* aRow, const char16_t* aText);
// An edit window's last row added to aRoot: "保存(&S)" (oSave) and "返回(&R)"
// (oClose) at its right.
void AddSaveCloseRow(QWidget* aOwner, QBoxLayout* aRoot, QPushButton*& oSave, QPushButton*& oClose);
// The shop box on the current shop, changeable only with right 23; disabled
// when the workstation has no current shop.
void StartOnCurrentShop(QComboBox* aBox);
// The trimmed text of the current row's field, empty without rows.
QString RuleText(TClientDataSet& aRows, const char* aField);
// Without rows "没有可删除的数据！"; else asks aQuestion (No by default) and
// runs aDelete, showing "删除失败!" and its message when it answers false.
// True when the row went.
bool DeleteRuleAsked(TClientDataSet& aRows, const QString& aQuestion, const std::function<bool(QString& oMessage)>& aDelete);
// The hidden boxed hint panel "恭喜,保存成功" (shown by ShowPanelHint).
QFrame* SavedBanner(QWidget* aOwner);
// A list's grid added to aRoot with the room left, its count "合计:0" under
// it (oCount), and the read-only model over aRows it is to show.
TDataSetModel* CountedList(QWidget* aOwner, QBoxLayout* aRoot, QTableView* aGrid, TClientDataSet* aRows, QLabel*& oCount);
