// TVideoForm "拍照": a camera's preview and one frame saved as a JPEG file
// (quality 86) at PhotoPath. The cameras are Qt Multimedia's video inputs;
// with System.ini [Camera] Simulated=1 a simulated camera "模拟摄像头" that
// shows a test image is listed too. TClientPhotoForm "会员照片": a member's
// photos in the photo folder as thumbnails; taken, imported, opened in the
// desktop's viewer and deleted.
#pragma once
#include <QImage>
#include <memory>

#include "devices/member_photos.h"
#include "foundation/base_form.h"

class QCamera;
class QLabel;
class QLineEdit;
class QListWidget;
class QMediaCaptureSession;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QVideoSink;
class TClientDataSet;

inline const QString SimulatedCameraName = QStringLiteral(u"模拟摄像头");

class TVideoForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TVideoForm(QWidget* aOwner = nullptr);
  ~TVideoForm() override;
  QString PhotoPath;
  QStringList Devices() const { return FDevices; }
  void SelectDevice(int aIndex);
  // "保存(&S)": the frame shown written to PhotoPath ("Image1" when empty).
  void Save();
  // The simulated camera's picture.
  static QImage TestImage();

  QMenuBar* mnuMain;
  QLabel* imgPreview;
  QPushButton* btnSave;
  QPushButton* btnReturn;

 private:
  QStringList FDevices;
  int FDevice = -1;
  QImage FFrame;
  std::unique_ptr<QMediaCaptureSession> FSession;
  std::unique_ptr<QCamera> FCamera;
  QVideoSink* FSink = nullptr;
};

class TClientPhotoForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TClientPhotoForm(QWidget* aOwner = nullptr);
  ~TClientPhotoForm() override;

  bool CheckClient();
  void TakePhoto();
  void ImportPhoto();
  void RefreshImages();
  void ViewCurrent();
  void ViewAll();
  void DeleteCurrent();
  void SelectImage(int aIndex);
  const TImageFileList& Files() const { return FFiles; }

  QLineEdit* edtClientID;
  QLabel* lblName;
  QLineEdit* edtStamp;
  QPushButton* btnPhoto;
  QPushButton* btnImport;
  QPushButton* btnReturn;
  QPushButton* btnViewAll;
  QPushButton* btnRefresh;
  QListWidget* lvImages;
  QStatusBar* sbInfo;
  QLabel* pnlCount;
  QLabel* pnlTime;
  QLabel* pnlName;
  QProgressBar* pbLoad;

 private:
  QString FileName(const QString& aExtension) const;
  std::unique_ptr<TClientDataSet> cdsClient;
  TImageFileList FFiles;
  bool IsRefreshImageFinshi = true;
};

// The webcam slot's filler: TVideoForm modal with the file name.
bool TakeWebcamPhoto(QWidget* aOwner, const QString& aFileName);
