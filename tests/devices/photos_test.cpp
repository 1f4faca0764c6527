// Webcam snapshots and member photos: the thumbnail geometry, file names of
// unsafe numbers and names, the listing by prefix, and the photo window
// over the in-process server with the simulated camera.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "devices/forms/photo_forms.h"
#include "devices/member_photos.h"
#include "foundation/app_path.h"
#include "foundation/system_parameter.h"
#include "platform/ini_file.h"
#include "tests/devices/devices_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_keys.h"

namespace {

TEST(MemberPhotos, ThumbnailGeometry) {
  struct TCase {
    int w, h;
    QRect frame;
    // The end of the long side is its start plus 63, that of the short side its start plus the
    // scaled length: 8 to 71 across and 16 to 16 + 48 = 64 down for 640 x 480.
    int left, top, right, bottom;
  };
  // The longer side becomes 64 and the other follows in whole numbers: 480 * 64 / 640 = 48. The
  // rest is halved to centre it, c = (64 - 48) / 2 = 8, and added to the margin of 8, so top is
  // 16. The frame starts one pixel further out, at 7 and 15, and reaches to right and bottom: 71 -
  // 7 = 64 wide, 64 - 15 = 49 high. For 1000 x 10 the height 0.64 is cut to 0 and must still give
  // a valid frame.
  const TCase cases[] = {
      {640, 480, QRect(7, 15, 64, 49), 8, 16, 71, 64},   // landscape: h' 48, c 8
      {100, 100, QRect(7, 7, 65, 64), 8, 8, 72, 71},     // square counts as portrait
      {300, 600, QRect(23, 7, 33, 64), 24, 8, 56, 71},   // portrait: w' 32, c 16
      {1000, 10, QRect(7, 39, 64, 1), 8, 40, 71, 40},    // a line: h' 0, c 32
  };
  for (const TCase& c : cases) {
    const TThumbnailGeometry g = ThumbnailGeometry(c.w, c.h);
    EXPECT_EQ(g.Frame, c.frame) << c.w << "x" << c.h;
    EXPECT_EQ((std::array{g.Left, g.Top, g.Right, g.Bottom}), (std::array{c.left, c.top, c.right, c.bottom}))
        << c.w << "x" << c.h;
  }
  QImage red(640, 480, QImage::Format_RGB32);
  red.fill(Qt::red);
  // By the first case above the picture fills rows 16 to 64 of the 80 x 80 image: row 40 is inside
  // it, row 10 above it.
  const QImage thumb = MakeThumbnail(red);
  EXPECT_EQ(thumb.size(), QSize(80, 80));
  EXPECT_EQ(thumb.pixelColor(40, 40), QColor(Qt::red));
  EXPECT_NE(thumb.pixelColor(40, 10), QColor(Qt::red)) << "above the picture";
  EXPECT_EQ(thumb.pixelColor(0, 0), QColor(Qt::white)) << "raised frame";
}

TEST(MemberPhotos, UnsafeNamesStayInTheFolderAndTheListingMatchesThePrefixAsText) {
  QTemporaryDir dir;
  // Slashes, colons and the star each become "_" while dots stay, so "../M1" turns into ".._M1"
  // and can't climb out of the folder. The folder itself may end in a backslash.
  const QString file = PhotoFileName(dir.path() + u'\\', QStringLiteral("../M1"), QStringLiteral(u"a/b:c*"),
                                     QStringLiteral("2024-03-0110:00:00"), QStringLiteral(".jpg"));
  EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(dir.path()).absolutePath());
  EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral(u".._M1a_b_c_2024-03-0110_00_00.jpg"));
  // Three of these are pictures of M001张三, one with its extension in capitals and one with
  // brackets in the name. The .txt has the prefix but is no picture; M0011李四 shares just the
  // number's beginning.
  for (const char16_t* name : {u"M001张三2024.jpg", u"M001张三x.JPEG", u"M001张三.txt", u"M0011李四.jpg", u"M001张三[1].bmp"}) {
    QFile f(dir.filePath(QString::fromUtf16(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  TImageFileList list;
  list.ChangeDir(dir.path(), PhotoFilePrefix(QStringLiteral("M001"), QStringLiteral(u"张三")));
  QStringList names;
  for (const QString& f : list.Files()) names << QFileInfo(f).fileName();
  // Sorted by name: "2" comes before "[" and "[" before "x".
  EXPECT_EQ(names, (QStringList{u"M001张三2024.jpg"_qs, u"M001张三[1].bmp"_qs, u"M001张三x.JPEG"_qs}));
  // A prefix that is a wildcard for the file system is only text here.
  list.ChangeDir(dir.path(), QStringLiteral("M001*"));
  EXPECT_EQ(list.GetFileCount(), 0);
  list.ChangeDir(dir.path(), QStringLiteral("M001"));
  EXPECT_EQ(list.GetFileCount(), 4) << "another member whose number and name begin alike is listed too";
  // Next after the last is the first, previous before the first the last.
  list.SetIndex(3);
  EXPECT_EQ(list.GetNextFileName(), list.Files()[0]);
  EXPECT_EQ(list.GetPreFileName(), list.Files()[3]);
  list.Delete(3);
  EXPECT_EQ(list.Index(), 2);
}

class PhotoFormTest : public TDevicesTest {
 protected:
  void SetUp() override {
    TDevicesTest::SetUp();
    FPhotos = FFixture->Folder() + QStringLiteral("/Photo/");
    QDir().mkpath(FPhotos);
    // Pictures left by an earlier test would spoil the exact file counts below.
    for (const QString& f : QDir(FPhotos).entryList(QDir::Files)) QFile::remove(FPhotos + f);
    SystemParameter.LocalPhotoPath = FPhotos;
    TIniFile ini(WexoAppFile(QStringLiteral("System.ini")));
    ini.WriteBool(QStringLiteral("Camera"), QStringLiteral("Simulated"), true);
    FOpened.clear();
    FKeepViewer = OpenInViewer();
    // Stands in for the system's viewer and notes the path, so no outside program starts. It holds
    // this, so TearDown has to put the kept function back before the fixture is gone.
    OpenInViewer() = [this](const QString& p) {
      FOpened << p;
      return true;
    };
  }
  void TearDown() override {
    OpenInViewer() = FKeepViewer;
    TIniFile(WexoAppFile(QStringLiteral("System.ini"))).WriteBool(QStringLiteral("Camera"), QStringLiteral("Simulated"), false);
  }
  // Clicks "保存(&S)" on the snapshot window once it is the modal window.
  std::unique_ptr<QTimer> SaveWhenShown() {
    // The snapshot window is modal: TakePhoto does not return until it closes, so the click has to
    // come from a timer running inside the window's own event loop. The caller must hold the
    // returned timer through TakePhoto, as dropping it ends the polling.
    auto poll = std::make_unique<QTimer>();
    poll->setInterval(20);
    // The raw pointer is captured because poll itself is moved out to the caller; the timer it
    // points to stays where it is.
    QObject::connect(poll.get(), &QTimer::timeout, [timer = poll.get()] {
      if (auto* video = qobject_cast<TVideoForm*>(QApplication::activeModalWidget())) {
        // Stopped before the click, so that a later tick can't press the button a second time.
        timer->stop();
        // The simulated camera is looked for at the end of the list, so real cameras listed before
        // it do no harm.
        EXPECT_EQ(video->Devices().last(), SimulatedCameraName);
        video->btnSave->click();
      }
    });
    poll->start();
    return poll;
  }
  QString FPhotos;
  QStringList FOpened;
  std::function<bool(const QString&)> FKeepViewer;
  // Walked on SQLite and on PostgreSQL.
  void ASnapshotAndAnImportBecomeTheMembersThumbnails();
  void AnUnknownMemberGetsNoPhotoAndNoCameraWritesNothing();
  // Made with the fixture object, so before SetUp changes LocalPhotoPath.
  TKeptValues FKeptParameters{SystemParameter};
};
using PhotoFormOnPostgres = DevicesOnPostgres<PhotoFormTest>;

void PhotoFormTest::ASnapshotAndAnImportBecomeTheMembersThumbnails() {
  TDialogAnswerer answerer;
  TClientPhotoForm f;
  f.edtClientID->setText(QStringLiteral("M001"));
  f.show();
  EXPECT_TRUE(EnterMovesOnFrom(f.edtStamp));
  EXPECT_TRUE(EscapeGoesBackTo(f.edtClientID));
  {
    // Polling has to start before TakePhoto, which blocks, and ends with the block.
    const auto save = SaveWhenShown();
    f.TakePhoto();
  }
  ASSERT_EQ(f.Files().GetFileCount(), 1);
  const QString shot = f.Files().Files()[0];
  EXPECT_TRUE(QFileInfo(shot).fileName().startsWith(QStringLiteral(u"M001张三")));
  EXPECT_TRUE(shot.endsWith(QStringLiteral(".jpg")));
  EXPECT_EQ(QImageReader(shot).format(), QByteArray("jpeg"));
  // The snapshot is stored at its full size; the 80 x 80 thumbnail is not what goes to disk.
  EXPECT_EQ(QImage(shot).size(), QSize(640, 480));

  QImage picture(60, 90, QImage::Format_RGB32);
  picture.fill(Qt::darkGreen);
  const QString source = FFixture->Folder() + QStringLiteral("/import.bmp");
  ASSERT_TRUE(picture.save(source));
  // The file dialog opens inside ImportPhoto, so its answer has to be waiting beforehand.
  answerer.AnswerOpenFile(source);
  f.edtStamp->clear();
  f.ImportPhoto();
  ASSERT_EQ(f.lvImages->count(), 2);
  // An import keeps its file type, so there is now one .jpg and one .bmp.
  EXPECT_TRUE(f.Files().Files().filter(QStringLiteral(".bmp")).size() == 1);
  f.lvImages->setCurrentRow(0);
  EXPECT_EQ(f.pnlCount->text(), QStringLiteral(u"当前文件夹共有图片：2张"));
  f.ViewCurrent();
  f.ViewAll();
  // The current picture is passed on as a file, "view all" as the folder.
  EXPECT_EQ(FOpened, (QStringList{f.Files().Files()[0], FPhotos}));
  SaveScreenshot(FFixture->Server().Database(), &f, QStringLiteral(u"会员照片"));

  // A damaged file is reported and left out; deleting refreshes the list.
  QFile bad(FPhotos + QStringLiteral(u"M001张三bad.jpg"));
  // The name has the right prefix and extension, so the listing finds the file and the failure
  // comes when its content is read.
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a picture");
  bad.close();
  answerer.Answer(ID::OK);
  f.RefreshImages();
  EXPECT_TRUE(answerer.Texts().last().startsWith(QStringLiteral(u"读取文件：")));
  EXPECT_EQ(f.Files().GetFileCount(), 2);
  f.lvImages->setCurrentRow(0);
  // Deleting lists the folder again, and the damaged file still lies there, so its message comes
  // up once more and needs an answer of its own. Of the two good pictures one is left.
  answerer.Answer(ID::OK);  // the damaged file, again
  f.DeleteCurrent();
  EXPECT_EQ(f.Files().GetFileCount(), 1);
}
TEST_F(PhotoFormTest, ASnapshotAndAnImportBecomeTheMembersThumbnails) { ASnapshotAndAnImportBecomeTheMembersThumbnails(); }
TEST_F(PhotoFormOnPostgres, ASnapshotAndAnImportBecomeTheMembersThumbnails) { ASnapshotAndAnImportBecomeTheMembersThumbnails(); }

void PhotoFormTest::AnUnknownMemberGetsNoPhotoAndNoCameraWritesNothing() {
  TDialogAnswerer answerer;
  TClientPhotoForm f;
  f.edtClientID->setText(QStringLiteral("NOPE"));
  answerer.Answer(ID::OK);
  // No SaveWhenShown here: the member has to be refused before the snapshot window opens, since
  // nothing would close that window.
  f.TakePhoto();
  EXPECT_EQ(answerer.Texts(), QStringList{QStringLiteral(u"您输入的会员不存在，请检查！")});
  EXPECT_TRUE(QDir(FPhotos).entryList(QDir::Files).isEmpty());

  // Switched off before the window is made, as its device list is read right after construction.
  TIniFile(WexoAppFile(QStringLiteral("System.ini"))).WriteBool(QStringLiteral("Camera"), QStringLiteral("Simulated"), false);
  TVideoForm video;
  if (!video.Devices().isEmpty()) GTEST_SKIP() << "this machine has a camera";
  EXPECT_EQ(video.imgPreview->text(), QStringLiteral(u"没有找到视频设备!"));
  video.PhotoPath = FPhotos + QStringLiteral("none.jpg");
  // Saving without a picture leaves no file behind and does not throw.
  video.Save();
  EXPECT_FALSE(QFile::exists(video.PhotoPath));
}
TEST_F(PhotoFormTest, AnUnknownMemberGetsNoPhotoAndNoCameraWritesNothing) { AnUnknownMemberGetsNoPhotoAndNoCameraWritesNothing(); }
TEST_F(PhotoFormOnPostgres, AnUnknownMemberGetsNoPhotoAndNoCameraWritesNothing) { AnUnknownMemberGetsNoPhotoAndNoCameraWritesNothing(); }

TEST_F(PhotoFormTest, WithoutAPhotoFolderSetThePhotosGoToTheFolderBesideTheProgram) {
  // Undoes the folder set by SetUp, which leaves the default one to be used.
  SystemParameter.LocalPhotoPath.clear();
  const QString folder = WexoAppFile(QStringLiteral("Photo"));
  // Removed first, so the count of 1 is exact and the snapshot has to work with no folder there
  // yet.
  QDir(folder).removeRecursively();
  TClientPhotoForm f;
  f.edtClientID->setText(QStringLiteral("M001"));
  {
    const auto save = SaveWhenShown();
    f.TakePhoto();
  }
  ASSERT_EQ(f.Files().GetFileCount(), 1);
  EXPECT_EQ(QFileInfo(f.Files().Files()[0]).absolutePath(), QFileInfo(folder).absoluteFilePath());
}

}  // namespace
