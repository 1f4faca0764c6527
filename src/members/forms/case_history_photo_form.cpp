/*
 * Shows the photos of one member's case history and lets the operator import and delete them.
 * SetClientID picks the member and RefreshList reads the file names; ShowSelected turns the
 * current name into the full path FShown, and ApplyRealSize draws that file. Import and delete go
 * through CasePhotos and then read the list again, so the list follows the folder and not the
 * other way round.
 */
#include "members/forms/case_history_photo_form.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QVBoxLayout>

#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "members/case_photos.h"
#include "platform/message_box_host.h"

namespace {

// The one place for the settings path: the constructor reads the box's state from it and the
// toggle handler writes it back.
QString PhotoIni() { return WexoAppFile(QStringLiteral("GridIni/CaseHistoryPhoto.ini")); }

}  // namespace

TCaseHistoryPhotoForm::TCaseHistoryPhotoForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setWindowTitle(QStringLiteral(u"病历图片显示"));
  setWindowFlag(Qt::Window);
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout();
  root->addLayout(bar);
  btnImport = new QPushButton(QStringLiteral(u"上传(&I)"), this);
  btnDelete = new QPushButton(QStringLiteral(u"删除(&D)"), this);
  chkRealSize = new QCheckBox(QStringLiteral(u"显示实际大小"), this);
  bar->addWidget(btnImport);
  bar->addWidget(btnDelete);
  bar->addWidget(chkRealSize);
  bar->addStretch();
  lstFiles = new QListWidget(this);
  lstFiles->setFlow(QListView::TopToBottom);
  lstFiles->setWrapping(true);
  lstFiles->setMaximumHeight(90);
  root->addWidget(lstFiles);
  imgPhoto = new QLabel(this);
  imgPhoto->setAlignment(Qt::AlignCenter);
  scrPhoto = new QScrollArea(this);
  scrPhoto->setWidget(imgPhoto);
  root->addWidget(scrPhoto, 1);
  // Restored before toggled is connected, so opening the window neither writes the setting back
  // nor draws.
  chkRealSize->setChecked(QSettings(PhotoIni(), QSettings::IniFormat).value(QStringLiteral("Photo/RealSize"), false).toBool());
  connect(btnImport, &QPushButton::clicked, this, &TCaseHistoryPhotoForm::Import);
  connect(btnDelete, &QPushButton::clicked, this, &TCaseHistoryPhotoForm::DeleteSelected);
  connect(lstFiles, &QListWidget::itemDoubleClicked, this, &TCaseHistoryPhotoForm::ShowSelected);
  connect(chkRealSize, &QCheckBox::toggled, this, [this](bool aOn) {
    QSettings(PhotoIni(), QSettings::IniFormat).setValue(QStringLiteral("Photo/RealSize"), aOn);
    ApplyRealSize();
  });
  resize(720, 560);
  ApplyRealSize();
}

TCaseHistoryPhotoForm::~TCaseHistoryPhotoForm() = default;

void TCaseHistoryPhotoForm::SetClientID(const QString& aClientID) {
  FClientID = aClientID;
  RefreshList();
}

void TCaseHistoryPhotoForm::RefreshList() {
  const QStringList files = CasePhotos::Files(FClientID);
  lstFiles->clear();
  lstFiles->addItems(files);
  lstFiles->setProperty("columns", CasePhotos::ColumnCount(int(files.size())));
  // Without photos FShown must be emptied too, or the next resize would load the former member's
  // picture again.
  if (files.isEmpty()) {
    FShown.clear();
    imgPhoto->clear();
    return;
  }
  lstFiles->setCurrentRow(0);
  ShowSelected();
}

// With no current item FShown becomes empty, and ApplyRealSize then clears the picture.
void TCaseHistoryPhotoForm::ShowSelected() {
  QListWidgetItem* item = lstFiles->currentItem();
  FShown = item ? QDir(CasePhotos::Folder(FClientID)).filePath(item->text()) : QString();
  ApplyRealSize();
}

// Loads the file from disk on each call; an empty path or a file that can't be read leaves the
// label blank.
void TCaseHistoryPhotoForm::ApplyRealSize() {
  QPixmap picture;
  if (FShown.isEmpty() || !picture.load(FShown)) {
    imgPhoto->clear();
    return;
  }
  // At real size the label must keep its own size so that the scroll area can scroll it; otherwise
  // the label follows the viewport.
  scrPhoto->setWidgetResizable(!chkRealSize->isChecked());
  if (chkRealSize->isChecked()) {
    imgPhoto->setPixmap(picture);
    imgPhoto->adjustSize();
  } else {
    // Fills the viewport without keeping proportions: a 400x300 picture in a 700x400 viewport
    // becomes 700x400.
    imgPhoto->setPixmap(picture.scaled(scrPhoto->viewport()->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
}

void TCaseHistoryPhotoForm::resizeEvent(QResizeEvent* aEvent) {
  TBaseForm::resizeEvent(aEvent);
  // Only the stretched picture depends on the window's size, so the real-size one isn't loaded
  // again.
  if (!chkRealSize->isChecked()) ApplyRealSize();
}

bool TCaseHistoryPhotoForm::ImportFile(const QString& aFileName) {
  const QString copy = CasePhotos::Import(FClientID, aFileName);
  if (copy.isEmpty()) {
    AppMessageBox(QStringLiteral(u"图片导入失败!"), AppCaption, MB::ICONERROR);
    return false;
  }
  // RefreshList selects the first photo, so the new copy is looked up afterwards, by the name
  // Import gave it and not by the source file's name.
  RefreshList();
  const QList<QListWidgetItem*> found = lstFiles->findItems(QFileInfo(copy).fileName(), Qt::MatchExactly);
  if (!found.isEmpty()) lstFiles->setCurrentItem(found.first());
  ShowSelected();
  return true;
}

void TCaseHistoryPhotoForm::Import() {
  const QString file = TMessageBoxHost::Current().OpenFileName(
      this, QString(), QString(),
      QStringLiteral("All (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf);;JPEG (*.jpg;*.jpeg);;Bitmaps (*.bmp);;Icons (*.ico);;"
                     "Enhanced Metafiles (*.emf);;Metafiles (*.wmf)"));
  // An empty name means no file was chosen, and nothing is imported or reported.
  if (!file.isEmpty()) ImportFile(file);
}

void TCaseHistoryPhotoForm::DeleteSelected() {
  if (QListWidgetItem* item = lstFiles->currentItem()) CasePhotos::Remove(FClientID, item->text());
  RefreshList();
}
