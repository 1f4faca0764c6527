// TSetMonitorForm ("扩展屏设置界面"): shows one configured wall screen inside
// itself at its display's size (or a typed size) so its layout can be set
// through the screen's own settings panels. It writes no settings itself.
// A dialog rather than a wall screen: it runs no load and is modal.
#pragma once
#include <QDialog>
#include <QPointer>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TMonitorForm;

class TSetMonitorForm : public QDialog {
  Q_OBJECT
 public:
  explicit TSetMonitorForm(QWidget* aOwner = nullptr);
  ~TSetMonitorForm() override;

  // Reads the switches and display numbers and fills the choice list.
  void FormShow();
  void cbMonitorTypeChange();
  // "自动获取": the chosen screen at its display's size. False when the
  // display is not present (the operator is told) or nothing is chosen.
  bool btnAutoClick();
  void btnSelfClick();
  // "确定": the chosen screen at the typed size.
  bool btnEditClick();
  void btnSaveClick();

  QComboBox* MonitorType() const { return cbMonitorType; }
  QLineEdit* WidthEdit() const { return edtWidth; }
  QLineEdit* HeightEdit() const { return edtHeight; }
  QGroupBox* SizeGroup() const { return gbSize; }
  QLabel* Resolution() const { return lblResolution; }
  QWidget* ScreenArea() const { return FArea; }
  TMonitorForm* Shown() const { return FShown.data(); }
  int MonitorIndex() const { return FMonitorIndex; }
  QString MonitorName() const { return FMonitorName; }

 protected:
  void closeEvent(QCloseEvent* aEvent) override;
  void keyPressEvent(QKeyEvent* aEvent) override;
  void done(int aResult) override;

 private:
  bool CheckDisplay();
  void ShowChosen(const QSize& aSize, bool aMoveLeft);
  void CloseScreens();

  int FMonitorIndex = 0;
  QString FMonitorName;
  bool IsShowMonitorByRoomState = false, IsShowMonitorByRoomState1 = false, IsShowMonitorByTeaState = false,
       IsShowMonitorByTeaState1 = false;
  int MonitorByRoomStateIndex = 1, MonitorByRoomStateIndex1 = 1, MonitorByTeaStateIndex = 1, MonitorByTeaStateIndex1 = 1;
  QComboBox* cbMonitorType = nullptr;
  QLineEdit *edtWidth = nullptr, *edtHeight = nullptr;
  QGroupBox* gbSize = nullptr;
  QLabel *lblResolutionCaption = nullptr, *lblResolution = nullptr;
  QWidget* FArea = nullptr;
  QPointer<TMonitorForm> FShown;
  bool FClosed = false;
};

// The preview while it is shown.
extern TSetMonitorForm* SetMonitorForm;
