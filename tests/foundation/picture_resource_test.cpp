/*
 * Loads named JPEG pictures from the built-in resource and converts bitmap and JPEG files into
 * each other inside a temporary program folder, judging each step by its return value and by the
 * resulting image or file.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPixmap>

#include "foundation/picture_resource.h"
#include "program_folder.h"

namespace {
TEST(PictureResource, TheWindowsPicturesAreBuiltIn) {
  const TPictureResource res;
  for (const char* name : {"About_JPG", "Login_JPG", "Password_JPG", "Main_JPG", "Awoke_JPG"}) {
    QPixmap pic;
    EXPECT_TRUE(res.FillJpgRes(pic, QString::fromLatin1(name))) << name;
    EXPECT_FALSE(pic.isNull()) << name;
  }
  // The target already holds a red picture, so a failed lookup can be seen to leave its size and
  // pixels alone.
  QImage unchanged(4, 4, QImage::Format_RGB32);
  unchanged.fill(Qt::red);
  EXPECT_FALSE(res.FillJpgRes(unchanged, QStringLiteral("Nothing_JPG")));
  EXPECT_EQ(unchanged.size(), QSize(4, 4));
  EXPECT_EQ(unchanged.pixel(0, 0), QColor(Qt::red).rgb());
}

using PictureFileTest = ProgramFolderTest;

TEST_F(PictureFileTest, Bmp2JpgUnderTheSameNameReplacesTheBitmap) {
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(QColor(20, 120, 200));
  const QString file = Path(QStringLiteral("snap.bmp"));
  ASSERT_TRUE(image.save(file, "BMP"));
  ASSERT_TRUE(TPictureResource::Bmp2JPG(file, file, 86));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The file is still called snap.bmp, so only its leading bytes can tell that the content is now
  // JPEG.
  EXPECT_TRUE(f.read(3).startsWith("\xFF\xD8\xFF"));
  f.close();
  const QImage back(file);
  EXPECT_EQ(back.size(), QSize(40, 30));
  ASSERT_TRUE(TPictureResource::JPG2BMP(file, Path(QStringLiteral("again.bmp"))));
  ASSERT_TRUE(TPictureResource::JPG2JPG(file, Path(QStringLiteral("small.jpg")), 25));
  EXPECT_EQ(QImage(Path(QStringLiteral("again.bmp"))).size(), QSize(40, 30));
  // A missing source must give false and leave no target file behind.
  EXPECT_FALSE(
      TPictureResource::Bmp2JPG(Path(QStringLiteral("missing.bmp")), Path(QStringLiteral("x.jpg")), 86));
  EXPECT_FALSE(Exists(QStringLiteral("x.jpg")));
}
}  // namespace
