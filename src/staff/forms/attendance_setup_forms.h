// The attendance set-up windows on the set-up editors' shape: the shifts
// "班次管理", the attendance time windows "考勤时段管理", the shift rules per
// job title "职务班次规则" and the time periods "时段管理", each a list with
// its edit group and a shop filter above it.
#pragma once
#include <memory>

#include "admin/grid_editor_form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class TClientDataSet;
class TModuleRegistry;

// The shop filter row of a set-up window: enabled with right 23, showing
// the current shop (disabled without one).
class TShopFilteredEditorForm : public TGridEditorForm {
  Q_OBJECT

 public:
  TShopFilteredEditorForm(TClientDataSet* aData, TEditorVariant aVariant, QWidget* aOwner);
  ~TShopFilteredEditorForm() override;
  QString FilterShop() const;
  QComboBox* cbbShop;

 protected:
  // The row's shop editor: enabled with right 113 when there is a current shop.
  void BindRowShop(const QString& aCaption);
  // Replaces the save and delete commands of the shape.
  void OnSave(std::function<void()> aSave);
  void OnDelete(std::function<void()> aDelete);
  // Deletes the current row on the server after the question.
  void DeleteOnServer(const QString& aKeyField, std::function<bool(const QString&, QString&)> aDelete);
  void Reload();
  // The list keeps room for that many rows below the edit group.
  void KeepListRows(int aRows);
};

class TScheduleForm : public TShopFilteredEditorForm {
  Q_OBJECT

 public:
  explicit TScheduleForm(QWidget* aOwner = nullptr);
  ~TScheduleForm() override;
  QLineEdit* edtID;
  QLineEdit* edtName;
  QComboBox* cbbType;
  QLineEdit* edtTime;
  QLineEdit* edtTimeOff;
  QComboBox* cbbScheduleTime;
  QComboBox* cbbQueueSchedule;
  // The check of "保存(&S)": empty when the save may go on.
  QString SaveRefusal() const;

 private:
  void FollowType();
  int FListener = 0;
};

class TScheduleTimeForm : public TShopFilteredEditorForm {
  Q_OBJECT

 public:
  explicit TScheduleTimeForm(QWidget* aOwner = nullptr);
  ~TScheduleTimeForm() override;
  QLineEdit* edtName;
  QLabel* lblCount;

 private:
  int FListener = 0;
};

class THeadShipScheduleForm : public TShopFilteredEditorForm {
  Q_OBJECT

 public:
  explicit THeadShipScheduleForm(QWidget* aOwner = nullptr);
  QComboBox* cbbHeadShip;
  QComboBox* cbbSchedule;
  QLineEdit* edtActiveTime;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
};

class TTimeQuantumForm : public TShopFilteredEditorForm {
  Q_OBJECT

 public:
  explicit TTimeQuantumForm(QWidget* aOwner = nullptr);
  QLineEdit* edtName;
};

// The menu commands of the attendance set-up and lists.
void RegisterAttendanceSetup(TModuleRegistry& aRegistry);
