// TDisposeOptionEdiTForm "自动排班设置": the shops' roster templates, their
// items and a calendar preview of the current month (TDisposeOptionEdit
// holds the rules).
#pragma once
#include "foundation/base_form.h"
#include "staff/dispose_option_edit.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class TGridLayoutFile;
class TCheckComboBox;
class TDataSetModel;
class TRosterCalendar;

class TDisposeOptionEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TDisposeOptionEdiTForm(QWidget* aOwner = nullptr);
  ~TDisposeOptionEdiTForm() override;

  void Refresh();  // 刷新(&F)
  void Save();     // 保存(&S)
  void Preview();  // 预 览
  TDisposeOptionEdit& Edit() { return FEdit; }

  TCheckComboBox* clcbShop = nullptr;  // the shops whose templates are listed
  QComboBox *cbbName = nullptr, *cbbType = nullptr;
  QLineEdit* edtRemark = nullptr;
  QPushButton *btnAdd = nullptr, *btnSave = nullptr, *btnDelete = nullptr, *btnReturn = nullptr, *btnRefresh = nullptr;
  QListWidget* lstSchedule = nullptr;
  QPushButton *btnToRight = nullptr, *btnToLeft = nullptr, *btnPreview = nullptr;
  QTableView *grdItems = nullptr, *grdTemplates = nullptr;
  QLineEdit *edtStartDay = nullptr, *edtStartItem = nullptr;
  TRosterCalendar* calendar = nullptr;
  QLabel* lblCount = nullptr;
  QFrame* pnlAWoke = nullptr;
  int HintMilliseconds = 1000;

 private:
  void ShowCurrent();   // the controls and items of the current template
  void WriteControls(); // the controls into the current template
  void TypeChanged();
  TDisposeOptionEdit FEdit;
  TDataSetModel *FItemsModel = nullptr, *FTemplatesModel = nullptr;
  TGridLayoutFile* FLayout = nullptr;
  bool FShowing = false;
};
