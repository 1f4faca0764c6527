/*
 * Takes pictures from a camera and manages one member's photos as files in the local photo folder.
 * TakePhoto looks the member up, builds a file name from number, name and stamp, and passes it to
 * TakeWebcamPhoto, which runs the camera form until it closes. The camera form keeps its latest
 * frame in FFrame, and Save writes that frame out. ImportPhoto copies a picked file under the same
 * naming instead, and both end in RefreshImages, which rebuilds the thumbnails and the file list
 * together. A thumbnail's row doubles as the index into FFiles, so viewing and deleting depend on
 * the two staying in step.
 */
#include "devices/forms/photo_forms.h"

#include <QCamera>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/picture_resource.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "platform/message_box_host.h"
#include "proxies/members/client_rule_client.h"

namespace {

// Qt makes buttons in a dialog autoDefault, so Enter could click one. That is turned off because
// TClientPhotoForm uses Enter to move between its fields.
QPushButton* PhotoButton(const char* name, const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(false);
  return b;
}

// A missing key counts as off, so the simulated camera has to be switched on explicitly.
bool SimulatedCameraOn() {
  return TIniFile(WexoAppFile(QStringLiteral("System.ini"))).ReadBool(QStringLiteral("Camera"), QStringLiteral("Simulated"), false);
}

}  // namespace

// ---- TVideoForm ------------------------------------------------------

QImage TVideoForm::TestImage() {
  // QImage leaves its pixels uninitialised, so the bars must cover all of it: 8 bars of 80 pixels
  // make the 640 across, each 480 high.
  QImage image(640, 480, QImage::Format_RGB32);
  const QColor bars[] = {Qt::white, Qt::yellow, Qt::cyan, Qt::green, Qt::magenta, Qt::red, Qt::blue, Qt::black};
  QPainter p(&image);
  for (int i = 0; i < 8; ++i) p.fillRect(i * 80, 0, 80, 480, bars[i]);
  p.setPen(Qt::black);
  // The caption's box is centred: 170 + 300 + 170 = 640 across and 200 + 80 + 200 = 480 down. Its
  // white ground keeps the black text legible over the dark bars.
  p.fillRect(170, 200, 300, 80, Qt::white);
  QFont f = p.font();
  f.setPointSize(24);
  p.setFont(f);
  p.drawText(QRect(170, 200, 300, 80), Qt::AlignCenter, SimulatedCameraName);
  return image;
}

// Selects the first device at once, so the preview is already set up when the form opens. With no
// device FDevice stays -1 and Save writes nothing.
TVideoForm::TVideoForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("VideoForm"));
  setWindowTitle(QStringLiteral(u"拍照"));
  resize(680, 600);
  auto* top = new QVBoxLayout(this);
  mnuMain = new QMenuBar(this);
  QMenu* devices = mnuMain->addMenu(QStringLiteral(u"设备"));
  top->setMenuBar(mnuMain);
  imgPreview = new QLabel(this);
  imgPreview->setObjectName(QStringLiteral("imgPreview"));
  // The minimum also enlarges the label immediately. SelectDevice(0) below scales the test picture
  // to the label's size before the layout has run, and would otherwise get a tiny one.
  imgPreview->setMinimumSize(640, 480);
  imgPreview->setAlignment(Qt::AlignCenter);
  imgPreview->setStyleSheet(QStringLiteral("background: black; color: white"));
  top->addWidget(imgPreview, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnSave = PhotoButton("btnSave", QStringLiteral(u"保存(&S)"), this);
  btnReturn = PhotoButton("btnReturn", QStringLiteral(u"返回(&R)"), this);
  buttons->addWidget(btnSave);
  buttons->addWidget(btnReturn);
  top->addLayout(buttons);
  connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { reject(); });

  const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
  // Real cameras go in first and the simulated one last; SelectDevice tells them apart by this
  // order.
  for (const QCameraDevice& c : cameras) FDevices << c.description();
  if (SimulatedCameraOn()) FDevices << SimulatedCameraName;
  for (int i = 0; i < FDevices.size(); ++i)
    devices->addAction(FDevices[i], this, [this, i] { SelectDevice(i); });
  if (!FDevices.isEmpty())
    SelectDevice(0);
  else
    imgPreview->setText(QStringLiteral(u"没有找到视频设备!"));
}

TVideoForm::~TVideoForm() {
  if (FCamera) FCamera->stop();
}

// Switches the preview to another device. The old camera is stopped and freed before its session,
// and an index outside the list leaves the current preview running.
void TVideoForm::SelectDevice(int aIndex) {
  if (aIndex < 0 || aIndex >= FDevices.size()) return;
  if (FCamera) FCamera->stop();
  FCamera.reset();
  FSession.reset();
  // Without this, Save could write the previous camera's last picture before the new one delivers
  // a frame.
  FFrame = QImage();
  FDevice = aIndex;
  const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
  // An index past the real cameras is the simulated one: with two cameras, 0 and 1 are real and 2
  // is simulated. It has no stream, so its single still image becomes the frame to save.
  if (aIndex >= cameras.size()) {
    FFrame = TestImage();
    imgPreview->setPixmap(QPixmap::fromImage(FFrame).scaled(imgPreview->size(), Qt::KeepAspectRatio));
    return;
  }
  FSession = std::make_unique<QMediaCaptureSession>();
  FCamera = std::make_unique<QCamera>(cameras[aIndex]);
  // The sink is made once and reused by every later session, so the handler is connected only once
  // and frames are not handled twice after a change of device.
  if (!FSink) {
    FSink = new QVideoSink(this);
    connect(FSink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
      FFrame = frame.toImage();
      if (!FFrame.isNull())
        imgPreview->setPixmap(QPixmap::fromImage(FFrame).scaled(imgPreview->size(), Qt::KeepAspectRatio));
    });
  }
  FSession->setCamera(FCamera.get());
  FSession->setVideoSink(FSink);
  FCamera->start();
}

void TVideoForm::Save() {
  const QString file = PhotoPath.isEmpty() ? QStringLiteral("Image1") : PhotoPath;
  // The format is named because Qt would otherwise choose it from the extension, and PhotoPath
  // usually ends in .jpg. Bmp2JPG then gets the same path as source and target, so the bitmap is
  // replaced by the JPEG.
  if (FDevice >= 0 && !FFrame.isNull() && FFrame.save(file, "BMP")) TPictureResource::Bmp2JPG(file, file, 86);
  accept();
}

// True means the form was closed through Save; leaving it by the return button or Esc gives false.
bool TakeWebcamPhoto(QWidget* aOwner, const QString& aFileName) {
  TVideoForm form(aOwner);
  form.PhotoPath = aFileName;
  return form.exec() == QDialog::Accepted;
}

// ---- TClientPhotoForm ------------------------------------------------

TClientPhotoForm::TClientPhotoForm(QWidget* aOwner)
    : TBaseForm(aOwner), cdsClient(std::make_unique<TClientDataSet>(QStringLiteral("cdsClient"))) {
  setObjectName(QStringLiteral("ClientPhotoForm"));
  setWindowTitle(QStringLiteral(u"会员照片"));
  resize(760, 560);
  auto* top = new QVBoxLayout(this);
  auto* entry = new QHBoxLayout;
  edtClientID = new QLineEdit(this);
  edtClientID->setObjectName(QStringLiteral("edtClientID"));
  edtClientID->setMaxLength(20);
  lblName = new QLabel(this);
  lblName->setObjectName(QStringLiteral("lblName"));
  edtStamp = new QLineEdit(this);
  edtStamp->setObjectName(QStringLiteral("edtStamp"));
  edtStamp->setReadOnly(true);
  entry->addWidget(new QLabel(QStringLiteral(u"会员卡号"), this));
  entry->addWidget(edtClientID);
  entry->addWidget(lblName, 1);
  entry->addWidget(edtStamp);
  top->addLayout(entry);
  auto* buttons = new QHBoxLayout;
  btnPhoto = PhotoButton("btnPhoto", QStringLiteral(u"拍照(&P)"), this);
  btnImport = PhotoButton("btnImport", QStringLiteral(u"导入(&D)"), this);
  btnViewAll = PhotoButton("btnViewAll", QStringLiteral(u"查看所有(&A)"), this);
  btnRefresh = PhotoButton("btnRefresh", QStringLiteral(u"刷新(&F)"), this);
  btnReturn = PhotoButton("btnReturn", QStringLiteral(u"返回(&R)"), this);
  for (QPushButton* b : {btnPhoto, btnImport, btnViewAll, btnRefresh, btnReturn}) buttons->addWidget(b);
  buttons->addStretch(1);
  top->addLayout(buttons);
  lvImages = new QListWidget(this);
  lvImages->setObjectName(QStringLiteral("lvImages"));
  lvImages->setViewMode(QListView::IconMode);
  lvImages->setIconSize(QSize(80, 80));
  lvImages->setGridSize(QSize(90, 120));
  lvImages->setResizeMode(QListView::Adjust);
  lvImages->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* view = new QAction(QStringLiteral(u"查看"), lvImages);
  auto* remove = new QAction(QStringLiteral(u"删除"), lvImages);
  lvImages->addAction(view);
  lvImages->addAction(remove);
  top->addWidget(lvImages, 1);
  sbInfo = new QStatusBar(this);
  pnlCount = new QLabel(sbInfo);
  pnlTime = new QLabel(sbInfo);
  pnlName = new QLabel(sbInfo);
  pbLoad = new QProgressBar(sbInfo);
  pbLoad->setFixedWidth(200);
  pbLoad->hide();
  sbInfo->addWidget(pnlCount);
  sbInfo->addWidget(pnlTime);
  sbInfo->addWidget(pnlName, 1);
  sbInfo->addPermanentWidget(pbLoad);
  top->addWidget(sbInfo);

  connect(btnPhoto, &QPushButton::clicked, this, [this] { TakePhoto(); });
  connect(btnImport, &QPushButton::clicked, this, [this] { ImportPhoto(); });
  connect(btnViewAll, &QPushButton::clicked, this, [this] { ViewAll(); });
  connect(btnRefresh, &QPushButton::clicked, this, [this] {
    if (edtClientID->text().trimmed().isEmpty()) {
      AppMessageBox(QStringLiteral(u"请输入会员卡号"), AppCaption, MB::ICONINFORMATION);
      edtClientID->setFocus();
      return;
    }
    RefreshImages();
  });
  connect(btnReturn, &QPushButton::clicked, this, [this] { reject(); });
  connect(edtClientID, &QLineEdit::editingFinished, this, [this] {
    // editingFinished also fires when the field loses focus. Moving to the return button skips the
    // check, so a wrong number cannot keep the user in the form.
    if (btnReturn->hasFocus() || edtClientID->text().trimmed().isEmpty()) return;
    if (!CheckClient()) edtClientID->setFocus();
  });
  connect(lvImages, &QListWidget::currentRowChanged, this, [this](int row) { SelectImage(row); });
  connect(lvImages, &QListWidget::itemDoubleClicked, this, [this] { ViewCurrent(); });
  connect(view, &QAction::triggered, this, [this] { ViewCurrent(); });
  connect(remove, &QAction::triggered, this, [this] { DeleteCurrent(); });
  // Enter moves on; Esc goes back to the member's number.
  SetEnterMovesOn();
  SetEscapeFocuses(edtClientID);
}

// Defined here because the header only declares TClientDataSet, and unique_ptr needs the complete
// type to delete it.
TClientPhotoForm::~TClientPhotoForm() = default;

// Loads the member into cdsClient and renews the stamp. FileName needs both, so TakePhoto and
// ImportPhoto call this first and stop when it returns false.
bool TClientPhotoForm::CheckClient() {
  FillCdsData(cdsClient.get(), TClientRuleClient().GetByID(edtClientID->text().trimmed()));
  // The time follows the day without separators, 14:07:09 as 140709, which also keeps colons, not
  // allowed in Windows file names, out of the photo's name.
  edtStamp->setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddhhmmss")));
  if (!cdsClient->Active() || cdsClient->IsEmpty()) {
    lblName->clear();
    AppMessageBox(QStringLiteral(u"您输入的会员不存在，请检查！"), AppCaption, MB::ICONINFORMATION);
    return false;
  }
  lblName->setText(cdsClient->FieldByName(QStringLiteral("F_NAME"))->AsString());
  return true;
}

// Needs a current row in cdsClient, so call it only after CheckClient has succeeded.
QString TClientPhotoForm::FileName(const QString& aExtension) const {
  return PhotoFileName(LocalPhotoFolder(), cdsClient->FieldByName(QStringLiteral("F_ID"))->AsString(),
                       lblName->text(), edtStamp->text(), aExtension);
}

void TClientPhotoForm::TakePhoto() {
  if (!CheckClient()) return;
  QDir().mkpath(LocalPhotoFolder());
  TakeWebcamPhoto(this, FileName(QStringLiteral(".jpg")));
  RefreshImages();
}

void TClientPhotoForm::ImportPhoto() {
  if (!CheckClient()) return;
  const QString picked = TMessageBoxHost::Current().OpenFileName(
      this, QStringLiteral(u"导入"), QString(), QStringLiteral(u"图片文件 (*.jpg *.jpeg *.bmp)"));
  if (picked.isEmpty()) return;
  QDir().mkpath(LocalPhotoFolder());
  const QString target = FileName(u'.' + QFileInfo(picked).suffix());
  // QFile::copy refuses to overwrite, so a file already under the target name has to go first.
  QFile::remove(target);
  QFile::copy(picked, target);
  // A file dialog can change the process's working directory. Relative paths, such as the "Image1"
  // fallback in Save, depend on it, so it is set back.
  QDir::setCurrent(WexoAppPath());
  RefreshImages();
}

// Rebuilds the list from the folder for one member. A missing folder, or a call while a run is
// still going, returns early and leaves the old thumbnails standing.
void TClientPhotoForm::RefreshImages() {
  QString folder = LocalPhotoFolder();
  while (folder.endsWith(u'\\') || folder.endsWith(u'/')) folder.chop(1);
  if (!IsRefreshImageFinshi || folder.isEmpty() || !QDir(folder).exists()) return;
  // The error box below runs its own event loop, from which another refresh could start; the flag
  // and the disabled form keep the loop over FFiles from being entered again.
  IsRefreshImageFinshi = false;
  setEnabled(false);
  // The loaded member's number is preferred; the typed text serves only when no member has been
  // loaded.
  const QString number = cdsClient->Active() && !cdsClient->IsEmpty()
                             ? cdsClient->FieldByName(QStringLiteral("F_ID"))->AsString()
                             : edtClientID->text().trimmed();
  FFiles.ChangeDir(folder, PhotoFilePrefix(number, lblName->text()));
  lvImages->clear();
  // A range of 0 to 0 would turn the bar into Qt's endless busy indicator, hence at least 1 for an
  // empty folder.
  pbLoad->setRange(0, std::max(1, FFiles.GetFileCount()));
  pbLoad->setValue(0);
  pbLoad->show();
  QStringList loaded;
  for (const QString& file : FFiles.Files()) {
    QImage picture;
    const QString suffix = QFileInfo(file).suffix().toLower();
    const bool ok = picture.load(file, suffix == u"bmp" ? "BMP" : "JPG");
    if (!ok) {
      AppMessageBox(QStringLiteral(u"读取文件：") + file + QStringLiteral(u"时发生错误！") + u'\r' +
                        QStringLiteral(u"该文件不是标准格式的文件，或者该文件已经被损坏！"),
                    AppCaption, MB::ICONERROR);
    } else {
      loaded << file;
      auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(MakeThumbnail(picture))), QFileInfo(file).fileName());
      lvImages->addItem(item);
    }
    pbLoad->setValue(pbLoad->value() + 1);
  }
  // Files that failed to load have no thumbnail, so they leave FFiles too. If the second of three
  // is damaged, row 1 shows the third file, and index 1 must then mean that file as well.
  FFiles.CopyStrListFile(loaded);
  pbLoad->hide();
  setEnabled(true);
  IsRefreshImageFinshi = true;
}

void TClientPhotoForm::SelectImage(int aIndex) {
  // The index is passed on before the range check, so that losing the selection (row -1) reaches
  // FFiles too and not just the status bar is skipped.
  FFiles.SetIndex(aIndex);
  if (aIndex < 0 || aIndex >= FFiles.GetFileCount()) return;
  pnlCount->setText(QStringLiteral(u"当前文件夹共有图片：%1张").arg(FFiles.GetFileCount()));
  pnlTime->setText(QFileInfo(FFiles.GetCurFullFileName()).lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
  pnlName->setText(FFiles.GetCurFileName());
}

void TClientPhotoForm::ViewCurrent() {
  const QString file = FFiles.GetCurFullFileName();
  if (!file.isEmpty()) OpenInViewer()(file);
}

void TClientPhotoForm::ViewAll() {
  OpenInViewer()(LocalPhotoFolder());
}

void TClientPhotoForm::DeleteCurrent() {
  const QString file = FFiles.GetCurFullFileName();
  if (file.isEmpty()) return;
  if (!QFile::remove(file)) {
    AppMessageBox(QStringLiteral(u"删除文件失败，请检查！"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  // Reading the folder again brings the thumbnails, FFiles and the row numbers back in line after
  // the deletion.
  RefreshImages();
}
