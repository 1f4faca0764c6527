#include "devices/member_photos.h"

#include <QDesktopServices>
#include <QDir>
#include <QPainter>
#include <QPalette>
#include <QUrl>

namespace {

QString SafePart(const QString& aText) {
  QString s = aText;
  for (QChar& c : s)
    if (c < u' ' || QStringLiteral("\\/:*?\"<>|").contains(c)) c = u'_';
  if (s == u'.' || s == QStringLiteral("..")) s.fill(u'_');
  return s;
}

// A frame of width w and height h at (x, y) in two colours.
void Frame(QPainter& p, int x, int y, int w, int h, const QColor& first, const QColor& second) {
  p.setPen(first);
  p.drawLine(x + w, y, x, y);
  p.drawLine(x, y, x, y + h);
  p.setPen(second);
  p.drawLine(x, y + h, x + w, y + h);
  p.drawLine(x + w, y + h, x + w, y);
}

}  // namespace

QString PhotoFilePrefix(const QString& aNumber, const QString& aName) { return SafePart(aNumber + aName); }

QString PhotoFileName(const QString& aPhotoFolder, const QString& aNumber, const QString& aName, const QString& aStamp,
                      const QString& aExtension) {
  QString folder = aPhotoFolder;
  while (folder.endsWith(u'\\') || folder.endsWith(u'/')) folder.chop(1);
  const QString name = PhotoFilePrefix(aNumber, aName) + SafePart(aStamp) + SafePart(aExtension);
  return folder.isEmpty() ? name : folder + u'/' + name;
}

void TImageFileList::Add(const QString& aFullFileName) { FFiles << aFullFileName; }

void TImageFileList::Clear() {
  FFiles.clear();
  FIndex = -1;
}

void TImageFileList::ChangeDir(const QString& aDir, const QString& aLeftLike) {
  Clear();
  const QDir dir(aDir);
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
    if (!name.startsWith(aLeftLike)) continue;
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == u"bmp" || suffix == u"jpg" || suffix == u"jpeg") FFiles << aDir + u'/' + name;
  }
}

void TImageFileList::CopyStrListFile(const QStringList& aList) { FFiles = aList; }

void TImageFileList::Delete(int aIndex) {
  if (aIndex < 0 || aIndex >= FFiles.size()) return;
  FFiles.removeAt(aIndex);
  FIndex = aIndex - 1;
}

QString TImageFileList::GetCurFullFileName() const {
  return FIndex >= 0 && FIndex < FFiles.size() ? FFiles[FIndex] : QString();
}

QString TImageFileList::GetCurFileName() const { return QFileInfo(GetCurFullFileName()).fileName(); }

QString TImageFileList::GetNextFileName() {
  if (FFiles.isEmpty()) return QString();
  FIndex = FIndex + 1 >= FFiles.size() ? 0 : FIndex + 1;
  return FFiles[FIndex];
}

QString TImageFileList::GetPreFileName() {
  if (FFiles.isEmpty()) return QString();
  FIndex = FIndex <= 0 ? int(FFiles.size()) - 1 : FIndex - 1;
  return FFiles[FIndex];
}

TThumbnailGeometry ThumbnailGeometry(int aWidth, int aHeight) {
  TThumbnailGeometry g;
  if (aWidth <= 0 || aHeight <= 0) return g;
  if (aHeight < aWidth) {
    const int h = aHeight * 64 / aWidth;
    const int c = (64 - h) / 2;
    g.Frame = QRect(7, c + 7, 64, h + 1);
    g.Left = 8;
    g.Top = c + 8;
    g.Right = 71;
    g.Bottom = c + 8 + h;
  } else {
    const int w = aWidth * 64 / aHeight;
    const int c = (64 - w) / 2;
    g.Frame = QRect(c + 7, 7, w + 1, 64);
    g.Left = c + 8;
    g.Top = 8;
    g.Right = c + 8 + w;
    g.Bottom = 71;
  }
  return g;
}

QImage MakeThumbnail(const QImage& aPicture) {
  QImage thumb(80, 80, QImage::Format_RGB888);
  thumb.fill(QPalette().color(QPalette::Button));
  QPainter p(&thumb);
  const QColor white(Qt::white), grey(0x80, 0x80, 0x80);
  Frame(p, 0, 0, 79, 79, white, grey);
  const TThumbnailGeometry g = ThumbnailGeometry(aPicture.width(), aPicture.height());
  Frame(p, g.Frame.x(), g.Frame.y(), g.Frame.width(), g.Frame.height(), grey, white);
  p.drawImage(QRect(QPoint(g.Left, g.Top), QPoint(g.Right - 1, g.Bottom - 1)), aPicture);
  return thumb;
}

std::function<bool(const QString&)>& OpenInViewer() {
  static std::function<bool(const QString&)> open = [](const QString& aPath) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(aPath));
  };
  return open;
}
