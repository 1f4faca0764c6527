#include "foundation/picture_resource.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QSaveFile>

// Registers the pictures of this static library (outside any namespace, as
// Q_INIT_RESOURCE needs).
static int InitPictureResources() {
  Q_INIT_RESOURCE(wexo_pictures);
  return 0;
}

namespace {
void InitResources() {
  static const int done = InitPictureResources();
  (void)done;
}

QImage LoadImage(const QString& fileName) {
  QImageReader reader(fileName);
  reader.setDecideFormatFromContent(true);
  return reader.read();
}

// Writes through a temporary file, so that a target that is also the source
// is replaced only by a complete picture.
bool SaveImage(const QImage& image, const QString& fileName, const char* format, int quality) {
  if (image.isNull()) return false;
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (!image.save(&file, format, quality)) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}
}  // namespace

TPictureResource::TPictureResource() { InitResources(); }

QString TPictureResource::ResourcePath(const QString& aResName) {
  return QStringLiteral(":/wexo/pictures/") + aResName;
}

bool TPictureResource::FillJpgRes(QImage& aPic, const QString& aResName) const {
  if (aResName.isEmpty() || !QFile::exists(ResourcePath(aResName))) return false;
  QImage image(ResourcePath(aResName));
  if (image.isNull()) return false;
  aPic = image;
  return true;
}

bool TPictureResource::FillJpgRes(QPixmap& aPic, const QString& aResName) const {
  QImage image;
  if (!FillJpgRes(image, aResName)) return false;
  aPic = QPixmap::fromImage(image);
  return true;
}

bool TPictureResource::FillBmpRes(QPixmap& aPic, const QString& aResName) const {
  return FillJpgRes(aPic, aResName);
}

bool TPictureResource::FillIcoRes(QIcon& aIcon, const QString& aResName) const {
  QPixmap pixmap;
  if (!FillJpgRes(pixmap, aResName)) return false;
  aIcon = QIcon(pixmap);
  return true;
}

bool TPictureResource::Bmp2JPG(const QString& aBmpFileName, const QString& aJPGFileName, int CompressRate) {
  return SaveImage(LoadImage(aBmpFileName), aJPGFileName, "JPG", qBound(0, CompressRate, 100));
}

bool TPictureResource::JPG2BMP(const QString& aJPGFileName, const QString& aBmpFileName) {
  return SaveImage(LoadImage(aJPGFileName), aBmpFileName, "BMP", -1);
}

bool TPictureResource::JPG2JPG(const QString& aJPGFileName, const QString& bJPGFileName, int CompressRate) {
  return SaveImage(LoadImage(aJPGFileName), bJPGFileName, "JPG", qBound(0, CompressRate, 100));
}
