// The extension screens by monitor on a fake monitor list: the assignment
// file's round trip, the screens opened on their monitors and freed when
// opened again, an unplugged monitor "未开", and the set-up window.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>

#include "devices/screens/monitor_manager.h"
#include "devices/screens/monitors_setup_wmi_form.h"
#include "devices/wall_screen_opener.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "monitors/monitor_rules.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"

namespace {

// Reads the list through the pointer at each call, so a test that erases from or adds to FMonitors
// unplugs or plugs in a monitor without setting the provider again. The vector has to outlive the
// provider; TearDown takes the provider away while FMonitors still exists.
struct TFakeMonitors : TMonitorProvider {
  std::vector<TDesktopMonitor>* List;
  explicit TFakeMonitors(std::vector<TDesktopMonitor>* aList) : List(aList) {}
  std::vector<TDesktopMonitor> Monitors() override { return *List; }
};

struct TOpened {
  QString Class, Caption;
  QSize Size;
  int Display;
};

class MonitorManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FOldPath = WexoAppPath();
    SetWexoAppPath(FFolder.path());
    FMonitors = {{1, 3, QStringLiteral("MAKER\\A22\\0001"), 1920, 1080}, {2, 3, QStringLiteral("MAKER\\B19\\0002"), 1280, 1024}};
    SetMonitorProvider(std::make_unique<TFakeMonitors>(&FMonitors));
    // Notes the request and hands out a bare widget without a parent. The fixture keeps no pointer
    // to it, so freeing it is up to the code that asked for it.
    auto open = [this](const QString& aClass, const QString& aCaption, QSize aSize, int aDisplay, QWidget*) -> QWidget* {
      FOpened.push_back({aClass, aCaption, aSize, aDisplay});
      return new QWidget;
    };
    // The two openers share the classes between them: each answers nullptr for what belongs to the
    // other, so one screen leaves one entry in FOpened, whichever opener is asked first.
    ModuleRegistry().Refill<TWallScreenOpener>().Open = [open](const QString& c, const QString& t, QSize s, int d,
                                                               QWidget* o) -> QWidget* {
      return c == u"TClientCashForm" ? nullptr : open(c, t, s, d, o);
    };
    ModuleRegistry().Refill<TCheckoutScreenOpener>().Open = [open](const QString& c, const QString& t, QSize s, int d,
                                                                  QWidget* o) -> QWidget* {
      return c == u"TClientCashForm" ? open(c, t, s, d, o) : nullptr;
    };
  }
  void TearDown() override {
    // Closes the windows a test left open first, so the next test starts without them; then the
    // globals go back.
    HideMonitorForms();
    SetMonitorProvider(nullptr);
    SetWexoAppPath(FOldPath);
    ModuleRegistry().Empty<TWallScreenOpener>();
    ModuleRegistry().Empty<TCheckoutScreenOpener>();
  }
  // The set-up window with kinds typed into the rows, saved.
  void Assign(const std::vector<QString>& aKinds) {
    TDialogAnswerer answerer;
    TMonitorsSetupWmiForm f;
    int i = 0;
    // aKinds needs an entry for each row, in row order, as the index is not checked. An empty
    // string leaves that monitor without a screen.
    for (f.cdsMonitor->First(); !f.cdsMonitor->Eof(); f.cdsMonitor->Next(), ++i) {
      f.cdsMonitor->Edit();
      // SetText takes the text as shown and the field stores the kind's number: "房态屏" is read back
      // as "2" from the saved file.
      f.cdsMonitor->FieldByName(QStringLiteral("Form"))->SetText(aKinds[size_t(i)]);
      f.cdsMonitor->Post();
    }
    f.btnSave->click();
  }

  QTemporaryDir FFolder;
  QString FOldPath;
  std::vector<TDesktopMonitor> FMonitors;
  std::vector<TOpened> FOpened;
};

TEST_F(MonitorManagerTest, TheAssignedScreensOpenOnTheirMonitorsAndOpenedAgainReplaceTheFirst) {
  {
    // The folder is new, so there is no assignment file yet. The block ends this answerer before
    // Assign makes its own.
    TDialogAnswerer answerer;
    answerer.Answer(ID::OK);
    ShowMonitorForms(nullptr);
    EXPECT_EQ(answerer.Last().text, QStringLiteral("找不到扩展屏配置文件,请重新配置!"));
  }
  Assign({QStringLiteral("房态屏"), QStringLiteral("结帐屏")});
  ASSERT_TRUE(QFile::exists(MonitorSetFile()));
  // Read back from disk into a data set of its own, which shows what was written and not what the
  // window held. The cursor stands on the first row after loading.
  TClientDataSet saved;
  LoadMonitorSet(&saved, MonitorSetFile());
  ASSERT_EQ(saved.RecordCount(), 2);
  EXPECT_EQ(saved.FieldByName(QStringLiteral("PnpDeiveID"))->AsString(), QStringLiteral("MAKER\\A22\\0001"));
  EXPECT_EQ(saved.FieldByName(QStringLiteral("Form"))->AsString(), QStringLiteral("2"));
  EXPECT_EQ(saved.FieldByName(QStringLiteral("Width"))->AsInteger(), 1920);

  ShowMonitorForms(nullptr);
  ASSERT_EQ(FOpened.size(), 2u);
  EXPECT_EQ(FOpened[0].Class, QStringLiteral("TRoomStateForMonitorForm"));
  // Kinds count from 0 and captions from 1: kind 2 gives the room caption 3, as kind 0 gives 1.
  EXPECT_EQ(FOpened[0].Caption, RoomMonitorCaption(3));
  EXPECT_EQ(FOpened[0].Size, QSize(1920, 1080));
  // Displays count from 0, though the first numbers in the fake list are 1 and 2.
  EXPECT_EQ(FOpened[0].Display, 0);
  EXPECT_EQ(FOpened[1].Class, QStringLiteral("TClientCashForm"));
  EXPECT_EQ(FOpened[1].Size, QSize(1280, 1024));
  EXPECT_EQ(FOpened[1].Display, 1);
  // A QPointer turns null when its widget is destroyed, which tells a freed window from a hidden
  // one. They have to be taken before the next call replaces the windows.
  std::vector<QPointer<QWidget>> first;
  for (QWidget* w : MonitorForms()) first.emplace_back(w);
  ASSERT_EQ(first.size(), 2u);

  // Opened again: the first ones are freed, not left hidden.
  ShowMonitorForms(nullptr);
  // Two more were opened, 2 + 2 = 4, while two are held.
  EXPECT_EQ(FOpened.size(), 4u);
  EXPECT_EQ(MonitorForms().size(), 2u);
  for (const QPointer<QWidget>& w : first) EXPECT_TRUE(w.isNull());

  // Unplugged: no window for it; without an opener of its class, none either.
  FMonitors.erase(FMonitors.begin());
  ShowMonitorForms(nullptr);
  EXPECT_EQ(FOpened.size(), 5u);
  EXPECT_EQ(FOpened.back().Class, QStringLiteral("TClientCashForm"));
  // The wall opener is still there but answers nullptr for TClientCashForm, so nothing is added to
  // the 5 and the window from the call before is gone too.
  ModuleRegistry().Empty<TCheckoutScreenOpener>();
  ShowMonitorForms(nullptr);
  EXPECT_EQ(FOpened.size(), 5u);
  EXPECT_TRUE(MonitorForms().empty());
}

TEST_F(MonitorManagerTest, TheSetUpWindowShowsAnUnpluggedMonitorOffAndANewOneOnlyAfterInitialising) {
  // Kinds 0 to 2 come before the first tea screen at 3. A number without a screen, such as 7,
  // gives an empty class name and no error.
  EXPECT_EQ(GetMonitorFormInfo(3).FormCaption, TeaMonitorCaption(1));
  EXPECT_EQ(GetMonitorFormInfo(0).FormCaption, RoomMonitorCaption(1));
  EXPECT_TRUE(GetMonitorFormInfo(7).FormClassName.isEmpty());
  Assign({QStringLiteral("技师默认屏"), QString()});
  FMonitors.erase(FMonitors.begin());
  FMonitors.push_back({3, 3, QStringLiteral("MAKER\\C27\\0003"), 2560, 1440});
  TDialogAnswerer answerer;
  TMonitorsSetupWmiForm f;
  // The rows come from the saved file: A22, now gone, and B19. The new C27 is not among them, else
  // there would be 3.
  ASSERT_EQ(f.cdsMonitor->RecordCount(), 2);
  f.cdsMonitor->First();
  EXPECT_EQ(f.cdsMonitor->FieldByName(QStringLiteral("Availability"))->DisplayText(), QStringLiteral("未开"));
  EXPECT_EQ(f.cdsMonitor->FieldByName(QStringLiteral("Form"))->DisplayText(), QStringLiteral("技师默认屏"));
  f.cdsMonitor->Next();
  EXPECT_EQ(f.cdsMonitor->FieldByName(QStringLiteral("Availability"))->DisplayText(), QStringLiteral("正常"));
  SaveScreenshot(&f, QStringLiteral("monitors_setup_wmi"));

  // An empty number box stops the save before anything is written.
  f.edtImgWidth->clear();
  f.edtTitle->setText(QStringLiteral("欢迎光临"));
  EXPECT_THROW(f.SaveCheckoutScreenOptions(), std::exception);
  // The title was typed before the failing save, so the earlier text still being there shows that
  // the width is checked before the title is written.
  EXPECT_EQ(TAppInfo().ReadText(TAppInfoKey::TitleByCheckOut), QStringLiteral("岚舟软件欢迎您"));
  f.edtImgWidth->setText(QStringLiteral("640"));
  f.SaveCheckoutScreenOptions();
  EXPECT_EQ(TAppInfo().ReadInteger(TAppInfoKey::ImgWidthByCheckOut), 640);

  f.btnInit->click();
  EXPECT_FALSE(QFile::exists(MonitorSetFile()));
  // Two rows before and two after, so the count alone proves little: they are now B19 and C27,
  // taken from the connected monitors, which is why the last row's ID is compared.
  ASSERT_EQ(f.cdsMonitor->RecordCount(), 2);
  f.cdsMonitor->Last();
  EXPECT_EQ(f.cdsMonitor->FieldByName(QStringLiteral("PnpDeiveID"))->AsString(), QStringLiteral("MAKER\\C27\\0003"));
}

}  // namespace
