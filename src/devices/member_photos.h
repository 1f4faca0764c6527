// Member photos as files: the file names (number + name + time stamp), the
// list of a member's pictures in the photo folder, and the thumbnails the
// photo window shows.
#pragma once
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

// PhotoFolder + number + name + stamp + extension, the parts joined as they
// are; characters a file name cannot hold become "_" (the file stays in
// the folder).
QString PhotoFileName(const QString& aPhotoFolder, const QString& aNumber, const QString& aName,
                      const QString& aStamp, const QString& aExtension);
// The listing prefix of a member: number + name, made safe the same way.
QString PhotoFilePrefix(const QString& aNumber, const QString& aName);

class TImageFileList {
 public:
  void Add(const QString& aFullFileName);
  void Clear();
  // The pictures (".bmp", ".jpg", ".jpeg", any case) of aDir whose names
  // begin with aLeftLike (compared as text, no wildcard), by name.
  void ChangeDir(const QString& aDir, const QString& aLeftLike);
  void CopyStrListFile(const QStringList& aList);
  void Delete(int aIndex);
  QString GetCurFileName() const;
  QString GetCurFullFileName() const;
  int GetFileCount() const { return int(FFiles.size()); }
  int Index() const { return FIndex; }
  void SetIndex(int aIndex) { FIndex = aIndex; }
  QString GetNextFileName();
  QString GetPreFileName();
  const QStringList& Files() const { return FFiles; }

 private:
  QStringList FFiles;
  int FIndex = -1;
};

// Where a picture of that size goes in its 80 x 80 thumbnail: the sunken
// frame (x, y, width, height as drawn) and the picture's rectangle (left,
// top, right, bottom as stretched into).
struct TThumbnailGeometry {
  QRect Frame;
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};
TThumbnailGeometry ThumbnailGeometry(int aWidth, int aHeight);
// The 80 x 80 thumbnail: button face, raised frame, sunken frame, picture.
QImage MakeThumbnail(const QImage& aPicture);

// Opens a file or folder in the desktop's viewer; replaceable (tests).
std::function<bool(const QString&)>& OpenInViewer();
