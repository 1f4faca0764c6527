// TIPCameraSettingFrm "栖鹭守望配置": IPCamera.ini, which the camera service
// and the camera library share, and the camera-outage push settings; the
// camera's preview, steering, a test picture and its home position.
#pragma once
#include <functional>
#include <memory>

#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QUrl;
class TIPCameraLibrary;

class TIPCameraSettingFrm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TIPCameraSettingFrm(QWidget* aOwner = nullptr);
  ~TIPCameraSettingFrm() override;

  // The access code that opened the window.
  QString Password;
  // Which of the configured codes aCode is: 1, 2, or 0 when neither.
  static int AccessCodeIndex(const QString& aCode);

  void ReadSettings();
  void SaveSettings();
  void StartPreview();
  void StopPreview();
  void MoveCamera(int aDirection);
  void TestCapture();
  void OpenDeviceWebPage();
  void ShowAdvanced();
  bool Previewing() const { return FPreview; }
  // Opens the camera's page in the desktop's browser (tests replace it).
  static std::function<void(const QUrl&)> OpenPage;

  QLineEdit *edtIP, *edtPort, *edtUser, *edtPassword, *edtJPGDir, *edtFileNameFormat, *edtDateTimeFormat;
  QComboBox *cbMoveMode, *cbFileFormat, *cbDeviceType;
  QSpinBox *seMoveSpeed, *seDaysExpire, *seOffLineMinutes;
  QLineEdit *edtServerIP, *edtPort1, *edtPort2;
  QCheckBox *chkMainLog, *chkDllLog, *chkEnable, *chkQlswSend;
  QLineEdit *edtTitle, *edtShopName, *edtDeviceID, *edtExceptionDes, *edtRemark, *edtOpenIDs;
  QGroupBox* gbControl;
  QFrame* pnlPreview;
  QPushButton *btnBrowse, *btnRead, *btnSave, *btnPreview, *btnStopPreview, *btnTest, *btnDevice, *btnLog, *btnClose;
  QWidget* pnlAdvanced;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::shared_ptr<TIPCameraLibrary> FLibrary;
  bool FPreview = false;
  bool FShownLogged = false;
};
