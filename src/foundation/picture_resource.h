// TPictureResource: the pictures of the welcome, login, about and main
// windows ("About_JPG", "Login_JPG", "Password_JPG", "Main_JPG",
// "Awoke_JPG"), built into the program as image resources, and conversions
// between bitmap and JPEG files.
#pragma once
#include <QString>

class QIcon;
class QImage;
class QPixmap;

class TPictureResource {
 public:
  TPictureResource();

  // Loads the picture of that name into aPic; an unknown name leaves aPic
  // unchanged. Answers whether a picture was loaded.
  bool FillJpgRes(QImage& aPic, const QString& aResName) const;
  bool FillJpgRes(QPixmap& aPic, const QString& aResName) const;
  bool FillBmpRes(QPixmap& aPic, const QString& aResName) const;
  bool FillIcoRes(QIcon& aIcon, const QString& aResName) const;

  // The resource path of a picture name.
  static QString ResourcePath(const QString& aResName);

  // Loads the bitmap file and saves it as a JPEG file with quality
  // CompressRate (0..100); the two names may be the same file. False when
  // either step fails.
  static bool Bmp2JPG(const QString& aBmpFileName, const QString& aJPGFileName, int CompressRate);
  static bool JPG2BMP(const QString& aJPGFileName, const QString& aBmpFileName);
  static bool JPG2JPG(const QString& aJPGFileName, const QString& bJPGFileName, int CompressRate);
};
