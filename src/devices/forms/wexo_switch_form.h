// "智能开关管理": the shop's switches (name, position, delay type) on the
// first tab, the patterns switched at opening and cleaning on the second,
// and the special switch with the goods it follows.
#pragma once
#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableView;
class TClientDataSet;
class TDataSetModel;
class TEditGroup;
class TGridLayoutFile;
class TMasterDataEditor;

class TWexoSwitchForm : public QDialog {
  Q_OBJECT

 public:
  explicit TWexoSwitchForm(QWidget* aOwner = nullptr);
  ~TWexoSwitchForm() override;

  // "刷新(&F)": switches, special-switch settings, the pattern grid.
  void RefreshAll();
  // The commands of the current tab.
  void AddRow();
  void DeleteRow();
  void CancelChanges();
  void Save();
  void SaveSwitches();
  void SavePatterns();
  // "保 存(&S)" of the special-switch group.
  void SaveSpecialSwitch();

  QLabel* lblTitle;
  QTabWidget* pcMain;
  QTableView *gridSwitch, *gridPattern;
  TClientDataSet *cdsSwitch, *cdsPlaySwitch, *cdsPlaySwitchConfig;
  TDataSetModel *SwitchModel, *PatternModel;
  QPushButton *bbtnAdd, *bbtnDelete, *bbtnCancel, *bbtnSave, *bbtnRefresh, *bbtnClose;
  QFrame* pnlAWoke;
  // The edit groups "信息编辑" of the switch list and of the pattern grid.
  TEditGroup *gbSwitchEdit, *gbPatternEdit;
  QGroupBox* gbSpecial;
  QComboBox* cbbSpecial;
  QListWidget* lstGoods;
  QPushButton *btnSpecialSave, *btnSpecialCancel;
  int HintMilliseconds = 1000;

 protected:
  void done(int aResult) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void LoadSwitches();
  void LoadPatterns();
  void LoadSpecialSwitch();
  void Guard(const std::function<void()>& aCommand);
  std::unique_ptr<TMasterDataEditor> FSwitches;
  TGridLayoutFile* FLayout = nullptr;
  int FAutoID = -10000;
};
