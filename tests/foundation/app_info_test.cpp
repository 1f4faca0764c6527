// TAppInfo over real ini files in a temporary program folder.
#include <QCoreApplication>
#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QStyle>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include "foundation/app_info.h"
#include "foundation/check_combo_box.h"
#include "foundation/wexo_errors.h"
#include "platform/gbk.h"
#include "program_folder.h"

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Relies on the table standing in the order of the enumerators: row i must describe the key whose
// value is i. The loops below read through the key and compare with the row, so a row out of place
// shows up as a wrong value.
TAppInfoKey KeyAt(size_t i) { return static_cast<TAppInfoKey>(i); }

// Text that is no integer converts to 0 and so counts as false.
bool DefaultFlag(const TSettingKey& row) { return Utf8(row.Default).toInt() != 0; }

// Fixture that gets at the ini files past TAppInfo. Tests write with Store and read with the
// accessor, or write with the accessor and read with Stored, so a wrong file, section or key in
// TAppInfo cannot cancel itself out by being wrong both ways.
class AppInfoTest : public ProgramFolderTest {
 protected:
  // Writes a raw value into the row's file, behind TAppInfo's back.
  void Store(const TSettingKey& row, const QString& value) {
    Ini(SettingFileName(row.File)).WriteString(Utf8(row.Section), Utf8(row.Key), value);
  }
  void Store(TAppInfoKey key, const QString& value) { Store(AppInfoKeyRow(key), value); }
  // Reads the raw text of the row's key. The marker given as default tells a key that is absent
  // from one that is stored empty.
  QString Stored(const TSettingKey& row) {
    return Ini(SettingFileName(row.File))
        .ReadString(Utf8(row.Section), Utf8(row.Key), QStringLiteral("<missing>"));
  }
};

// Runs through the whole table with an empty program folder. The expected values come from the
// same table, so this proves that the readers hand out the defaults, not that the defaults are the
// right ones; the next test pins a number of those as literals.
TEST_F(AppInfoTest, EveryKeyReadsItsDefaultWithoutFilesAndCreatesNone) {
  const TAppInfo info;
  const auto table = AppInfoKeyTable();
  for (size_t i = 0; i < table.size(); ++i) {
    const TSettingKey& row = table[i];
    SCOPED_TRACE(row.Property);
    switch (row.Kind) {
      case TSettingKind::Text:
        EXPECT_EQ(info.ReadText(KeyAt(i)), Utf8(row.Default));
        break;
      case TSettingKind::Integer:
        EXPECT_EQ(info.ReadInteger(KeyAt(i)), Utf8(row.Default).toInt());
        break;
      // Both kinds of flag end up here; how they differ on values other than 0 and 1 is the matter
      // of FlagKinds.
      default:
        EXPECT_EQ(info.ReadFlag(KeyAt(i)), DefaultFlag(row));
        break;
    }
  }
  // Reading must leave the folder as it was; on failure the names of the files that appeared are
  // printed.
  EXPECT_TRUE(Entries().isEmpty()) << Entries().join(u',').toStdString();
}

// Repeats selected defaults as literals, independent of the table, so that an accidental edit of a
// table row fails here even though the loop above would still agree with it.
TEST_F(AppInfoTest, DefaultsAsTheSettingsFilesDocumentThem) {
  const TAppInfo info;
  EXPECT_EQ(info.TimeCardAndSupplementMsg(),
            QStringLiteral(u"尊敬的[姓名],您[卡号]的卡于[时间]在本店充值[金额],充值后余额还有[余额]元,"
                           u"次卡充值:[充值明细],本店谒诚为您服"));
  EXPECT_EQ(
      info.VCode(),
      QStringLiteral(u"{\"sms_template_code\":\"STMS_10\",\"cardid\":\"[卡号]\",\"operation\":\"[操作方式]\","
                     u"\"code\":\"[验证码]\"}"));
  // The default is a JSON template with placeholders inside its strings, so it has to parse as an
  // object before they are filled in.
  EXPECT_TRUE(QJsonDocument::fromJson(info.VCode().toUtf8()).isObject());
  EXPECT_EQ(info.FormatDateTimeByMsg(), QStringLiteral(u"MM月DD日hh:nn"));
  EXPECT_EQ(info.FormatClientCardByMsg(), 4);
  EXPECT_EQ(info.CallMan(), QStringLiteral(u"先生"));
  EXPECT_EQ(info.CallWoman(), QStringLiteral(u"女士"));
  EXPECT_EQ(info.ClientBirthdayInfo(), QStringLiteral(u"恭祝贵宾%s生日快乐。"));
  EXPECT_EQ(info.TitleByCheckOut(), QStringLiteral(u"岚舟软件欢迎您"));
  EXPECT_EQ(info.AutoDiffBackUpTimePoint(), QStringLiteral("9,11,13,15,17,19,21,22,0,2"));
  EXPECT_EQ(info.AutoFullBackUpLastTime(), QStringLiteral("1900-01-01 00:00:00"));
  EXPECT_EQ(info.DefaultDeportID(), QStringLiteral("001"));
  EXPECT_EQ(info.DataBaseConnectionType(), QStringLiteral("fb"));
  EXPECT_EQ(info.KeXianBaud(), 2400);
  EXPECT_EQ(info.PDAIWPort(), 4007);
  EXPECT_EQ(info.ImgWidthByCheckOut(), 500);
  EXPECT_EQ(info.DisplayScreenCount(), -1);
  EXPECT_EQ(info.OneDisplayContent(), -1);
  EXPECT_EQ(info.TwoDisplayContent(), -1);
  EXPECT_TRUE(info.AutoAwoke());
  EXPECT_TRUE(info.IsShowEffectByCheckOut());
  EXPECT_TRUE(info.IsShowTitleByCheckOut());
  EXPECT_FALSE(info.IsCanCostMoneySend());
  EXPECT_EQ(TAppInfo::GetUseFingerDev(), 0);
  EXPECT_FALSE(TAppInfo::GetUpdateWhen());
  EXPECT_EQ(info.GetAutoUpLoadTime(), QString());
}

// Every key reads what stands in its file as an installation wrote it (GBK
// text), and sees a change made after the accessor was created: nothing is
// cached.
TEST_F(AppInfoTest, EveryKeyReadsTheValueInItsFile) {
  // Two of the settings files lie in GridIni, and QFile does not create a missing folder when it
  // opens a file for writing.
  TAppInfo::CheckConfigureFile("GridIni");
  const auto table = AppInfoKeyTable();
  // The value a row holds in a pass. A text row with choices takes the choice at index pass, so it
  // needs at least two of them; other texts carry the property name, which exposes mixed-up rows.
  // Integers are 100 and then 101, inside the 1 to 200 that ranged keys accept. Flags are 1 and
  // then 0, which both flag kinds read alike, and one of the two differs from the default.
  auto expected = [&](const TSettingKey& row, int pass) -> QString {
    switch (row.Kind) {
      case TSettingKind::Text:
        return row.Choices ? Utf8(row.Choices).split(u'|')[pass]
                           : QStringLiteral(u"值%1-").arg(pass) + row.Property;
      case TSettingKind::Integer:
        return QString::number(100 + pass);
      default:
        return pass ? QStringLiteral("0") : QStringLiteral("1");
    }
  };
  // Writes the files as raw GBK bytes instead of through the ini class, so the decoding is tested
  // too. The ASSERT inside leaves only this lambda: the test goes on and the reads then fail as
  // well.
  auto writeFiles = [&](int pass) {
    // Lines are gathered by file and section first, because table rows of one section need not be
    // neighbours and its header should appear once.
    QMap<TSettingFile, QMap<QString, QString>> sections;
    for (const TSettingKey& row : table)
      sections[row.File][Utf8(row.Section)] +=
          QStringLiteral("%1=%2\r\n").arg(Utf8(row.Key), expected(row, pass));
    for (auto file = sections.cbegin(); file != sections.cend(); ++file) {
      QString text;
      for (auto section = file->cbegin(); section != file->cend(); ++section)
        text += u'[' + section.key() + QStringLiteral("]\r\n") + section.value();
      QFile out(Path(SettingFileName(file.key())));
      // Truncate drops what the first pass wrote, so the second pass cannot find old lines.
      ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
      out.write(Gbk::encode(text));
    }
  };
  // Made before the files exist and kept through both passes: a value remembered at construction
  // or at the first read would fail the comparison.
  const TAppInfo info;
  for (int pass = 0; pass < 2; ++pass) {
    writeFiles(pass);
    for (size_t i = 0; i < table.size(); ++i) {
      const TSettingKey& row = table[i];
      SCOPED_TRACE(row.Property);
      switch (row.Kind) {
        case TSettingKind::Text:
          EXPECT_EQ(info.ReadText(KeyAt(i)), expected(row, pass));
          break;
        case TSettingKind::Integer:
          EXPECT_EQ(info.ReadInteger(KeyAt(i)), 100 + pass);
          break;
        default:
          EXPECT_EQ(info.ReadFlag(KeyAt(i)), pass == 0);
          break;
      }
    }
  }
}

// The setters are made from the table alike: one of each kind in each file
// shows that they write the row's key, creating file and section.
TEST_F(AppInfoTest, SettersWriteTheirKeyCreatingFileAndSection) {
  // The setters create files and sections but not folders, so the writes into GridIni would throw
  // without this.
  TAppInfo::CheckConfigureFile("GridIni");
  const TAppInfo info;
  const auto table = AppInfoKeyTable();
  QSet<QString> tried;
  for (size_t i = 0; i < table.size(); ++i) {
    const TSettingKey& row = table[i];
    if (row.Access != TSettingAccess::RW) continue;
    // File name plus kind number identifies the combination. Two writable text rows of one file
    // give the same string, so only the first is tried; a text and an integer row of that file
    // give two strings and both are tried.
    const QString sample = SettingFileName(row.File) + QString::number(int(row.Kind));
    if (tried.contains(sample)) continue;
    tried.insert(sample);
    SCOPED_TRACE(row.Property);
    switch (row.Kind) {
      case TSettingKind::Text: {
        const QString value = QStringLiteral(u"写入 ") + row.Property;
        info.WriteText(KeyAt(i), value);
        EXPECT_EQ(Stored(row), value);
        EXPECT_EQ(info.ReadText(KeyAt(i)), value);
        break;
      }
      case TSettingKind::Integer:
        // Checks the sign as well. It works only while the integer rows picked here have no range:
        // for a ranged key -7 lies below the minimum of 1 and would read back as the default.
        info.WriteInteger(KeyAt(i), -7);
        EXPECT_EQ(Stored(row), QStringLiteral("-7"));
        EXPECT_EQ(info.ReadInteger(KeyAt(i)), -7);
        break;
      default:
        // Writing true and then false also shows that the second write replaces the first value.
        for (bool value : {true, false}) {
          info.WriteFlag(KeyAt(i), value);
          EXPECT_EQ(Stored(row), value ? QStringLiteral("1") : QStringLiteral("0"));
          EXPECT_EQ(info.ReadFlag(KeyAt(i)), value);
        }
        break;
    }
  }
  // The lower-case system.ini is expected because TAppInfo creates the file itself here. Where a
  // System.ini already stands, that one is used and no second file appears, as the next test
  // checks.
  for (const char* file : {"system.ini", "SMSSetup.ini", "MonitorSetup.ini", "GridIni/LDTMain.ini",
                           "GridIni/ATTForm.ini", "Version.ini"})
    EXPECT_TRUE(Exists(file)) << file;
  EXPECT_FALSE(Exists("DisplayScreen.ini"));  // read only
}

// The properties whose key is spelled otherwise than the property, through
// the generated accessors.
TEST_F(AppInfoTest, PropertiesAddressTheirDocumentedKeys) {
  struct Case {
    // Holds a pointer to a member function; calling it passes the TAppInfo as the first argument.
    // A nullptr setter in the cases gives an empty std::function, which the loop tests before
    // calling.
    std::function<QString(const TAppInfo&)> get;
    std::function<void(const TAppInfo&, const QString&)> set;  // empty: read only
    const char* file;
    const char* section;
    const char* key;
  };
  // The key names must stay as they are spelled, odd ones included, or values already in the files
  // would no longer be found. Beware of the backup rows: AutoBackUpLastTime belongs to the full
  // backup, but AutoBackUpTimePoint to the differential one.
  const Case cases[] = {
      {&TAppInfo::ChekcOutMsg, &TAppInfo::SetChekcOutMsg, "SMSSetup.ini", "SMS", "CheckOutMsg"},
      {&TAppInfo::DeleteCheckout, &TAppInfo::SetDeleteCheckout, "SMSSetup.ini", "SMS", "DeleteCheckoutMsg"},
      {&TAppInfo::LastClientMatureSendDate, &TAppInfo::SetLastClientMatureSendDate, "SMSSetup.ini", "SMS",
       "ClientMatureSendDate"},
      {&TAppInfo::ClientMatureTime, &TAppInfo::SetClientMatureTime, "SMSSetup.ini", "SMS",
       "ClientMatureSendTime"},
      {&TAppInfo::WorkerBirthDaySendDate, &TAppInfo::SetWorkerBirthDaySendDate, "SMSSetup.ini", "SMS",
       "WorkerBirthdaySendDate"},
      {&TAppInfo::HandOverBossMoveTel, &TAppInfo::SetHandOverBossMoveTel, "SMSSetup.ini", "SMS",
       "HandOverBossMovele"},
      {&TAppInfo::CallWoman, &TAppInfo::SetCallWoman, "SMSSetup.ini", "SMS", "CallWoman"},
      {&TAppInfo::AutoFullBackUpLastTime, &TAppInfo::SetAutoFullBackUpLastTime, "System.ini", "DataBase",
       "AutoBackUpLastTime"},
      {&TAppInfo::AutoDiffBackUpTimePoint, &TAppInfo::SetAutoDiffBackUpTimePoint, "System.ini", "DataBase",
       "AutoBackUpTimePoint"},
      {&TAppInfo::AutoDiffBackUpLastTime, &TAppInfo::SetAutoDiffBackUpLastTime, "System.ini", "DataBase",
       "AutoDiffBackUpLastTime"},
      {&TAppInfo::AutoWorkerQueueLastTime, &TAppInfo::SetAutoWorkerQueueLastTime, "System.ini", "WorkerQueue",
       "AutoWorkerQueueLastTime"},
      {&TAppInfo::LastLoginDateTime, &TAppInfo::SetLastLoginDateTime, "System.ini", "LOGINTIME",
       "LastLoginDateTime"},
      {&TAppInfo::UpdateAttendanceTime1, &TAppInfo::SetUpdateAttendanceTime1, "GridIni/ATTForm.ini", "MAIN",
       "UpdateAttendanceTime1"},
      {&TAppInfo::DefaultDeportID, nullptr, "System.ini", "DefaultDepotID", "DepotID"},
      {&TAppInfo::CheckOutPrinter, nullptr, "System.ini", "Printer", "CheckOut"},
      {&TAppInfo::ViewCardPrinter, nullptr, "System.ini", "Printer", "ViewCard"},
      {&TAppInfo::ComputerID, nullptr, "System.ini", "Computer", "ID"},
      {&TAppInfo::DataBaseConnectionType, nullptr, "System.ini", "DataBase", "ConnectionType"},
      {&TAppInfo::GetAutoUpLoadTime, nullptr, "System.ini", "HQ", "AutoUpLoadTime"},
  };
  TAppInfo::CheckConfigureFile("GridIni");
  const TAppInfo info;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const QString section = Utf8(c.section), key = Utf8(c.key);
    // The file is written from outside first, so the getter is proved against a known key before
    // the setter is. The two texts differ, so the later check cannot pass on the value left by
    // this write.
    Ini(c.file).WriteString(section, key, QStringLiteral(u"外部写入"));
    EXPECT_EQ(c.get(info), QStringLiteral(u"外部写入"));
    if (c.set) {
      c.set(info, QStringLiteral(u"程序写入"));
      EXPECT_EQ(Ini(c.file).ReadString(section, key, QString()), QStringLiteral(u"程序写入"));
    }
  }
  // Keys of the other kinds.
  Ini("DisplayScreen.ini").WriteString("DisplayScreen", "IsFirstOpened", "1");
  EXPECT_TRUE(info.IsDisplayScreenFirstOpen());
  Ini("System.ini").WriteString("FingerPrints", "Device", "1");
  EXPECT_EQ(TAppInfo::GetUseFingerDev(), 1);
  Ini("System.ini").WriteString("FingerPrints", "UpdateWhen", "3");
  // 3 gives true, so this flag is read as non-zero and not as equal to 1.
  EXPECT_TRUE(TAppInfo::GetUpdateWhen());
  Ini("System.ini").WriteString("PDAIW", "Port", "5000");
  EXPECT_EQ(info.PDAIWPort(), 5000);
  // From here the direction turns: the accessor writes, and the raw text is checked. Flags are
  // stored as 1 or 0 and integers as plain decimal digits.
  info.SetIsShowKeXian(true);
  info.SetKeXianBaud(9600);
  EXPECT_EQ(Ini("System.ini").ReadString("KeXian", "IsShow", ""), "1");
  EXPECT_EQ(Ini("System.ini").ReadString("KeXian", "Baud", ""), "9600");
  info.SetSubsidiaryVersion(12);
  EXPECT_EQ(Ini("Version.ini").ReadString("Ver", "SubsidiaryVersion", ""), "12");
  info.SetIsAutoStartLDT(true);
  EXPECT_EQ(Ini("GridIni/LDTMain.ini").ReadString("MAIN", "IsAutoStartLDT", ""), "1");
  // One file, whatever the letter case of its name.
  EXPECT_FALSE(Exists("system.ini"));
}

// Sets the two flag kinds side by side: one is true only for the value 1, the other for any
// integer but 0. They part at 2 and -1.
TEST_F(AppInfoTest, FlagKinds) {
  struct Case {
    const char* stored;  // nullptr: missing
    bool readAsOne, readAsNonZero;
  };
  // A value that is no integer reads as the default, as a missing one.
  const Case cases[] = {{"1", true, true},      {"2", false, true},    {"-1", false, true},
                        {"0", false, false},    {"abc", false, false}, {"", false, false},
                        {nullptr, false, false}};
  const TAppInfo info;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "missing");
    // Removes what the previous case stored; otherwise the nullptr case, which stores nothing,
    // would read an old value instead of a missing one.
    Ini("SMSSetup.ini").EraseSection("SMS");
    if (c.stored) {
      Store(TAppInfoKey::IsCanCostMoneySend, Utf8(c.stored));
      Store(TAppInfoKey::IsRebateCardSend, Utf8(c.stored));
    }
    EXPECT_EQ(info.IsCanCostMoneySend(), c.readAsOne);
    EXPECT_EQ(info.IsRebateCardSend(), c.readAsNonZero);
  }
  // Defaults of true: a flag read as 1 with 2 is false, read as non-zero true.
  Store(TAppInfoKey::AutoAwoke, "2");
  Store(TAppInfoKey::IsShowEffectByCheckOut, "2");
  EXPECT_FALSE(info.AutoAwoke());
  EXPECT_TRUE(info.IsShowEffectByCheckOut());
  // With a default of true, text that is no integer falls back to true, while 0 is a valid integer
  // and gives false in spite of the default.
  Store(TAppInfoKey::AutoAwoke, "x");
  Store(TAppInfoKey::IsShowEffectByCheckOut, "0");
  EXPECT_TRUE(info.AutoAwoke());
  EXPECT_FALSE(info.IsShowEffectByCheckOut());
}

// A value outside a key's range is replaced by the default, not moved to the nearest limit: 201
// for RestPoolSize reads as 2, not 200.
TEST_F(AppInfoTest, IntegersOutsideTheirRangeReadAsTheDefault) {
  struct Case {
    const char* stored;
    bool inRange;
  };
  // 0 and 201 lie just outside, 1 and 200 are the limits themselves, so an off-by-one in either
  // comparison is caught.
  const Case cases[] = {{"0", false}, {"201", false}, {"-5", false}, {"abc", false},
                        {"", false},  {"1", true},    {"200", true}, {"57", true}};
  const TAppInfo info;
  const auto table = AppInfoKeyTable();
  int ranged = 0;
  for (size_t i = 0; i < table.size(); ++i) {
    const TSettingKey& row = table[i];
    // AnyValue marks a row without a range; such rows are left out, since they would accept 0, 201
    // and -5.
    if (row.Range.Min == AnyValue.Min && row.Range.Max == AnyValue.Max) continue;
    ++ranged;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(row.Property) + "=" + c.stored);
      Store(row, Utf8(c.stored));
      EXPECT_EQ(info.ReadInteger(KeyAt(i)), c.inRange ? Utf8(c.stored).toInt() : Utf8(row.Default).toInt());
    }
  }
  // Keeps the loop from passing without having tested anything. A new ranged key needs this count
  // raised, and its range has to be 1 to 200 or the cases above do not fit it.
  EXPECT_EQ(ranged, 4);
  Store(TAppInfoKey::PoolSize, "0");
  EXPECT_EQ(info.PoolSize(), 10);
  Store(TAppInfoKey::RestPoolSize, "201");
  EXPECT_EQ(info.RestPoolSize(), 2);
  // Integers without a range keep any value, 0 included.
  Store(TAppInfoKey::BtnEffectWidthByCheckOut, "0");
  EXPECT_EQ(info.BtnEffectWidthByCheckOut(), 0);
}

TEST_F(AppInfoTest, LifeCycleAcceptsThreeTextsExactly) {
  struct Case {
    const char* stored;
    const char* read;
  };
  // The comparison is case-sensitive, so SERVER falls back to Session. The leading space of the
  // last case is gone by the time the value is compared, so it still matches.
  const Case cases[] = {{"Invocation", "Invocation"}, {"Server", "Server"},  {"Session", "Session"},
                        {"session", "Session"},       {"SERVER", "Session"}, {"", "Session"},
                        {"Other", "Session"},         {" Server", "Server"}};
  const TAppInfo info;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Store(TAppInfoKey::LifeCycle, Utf8(c.stored));
    EXPECT_EQ(info.LifeCycle(), Utf8(c.read));
  }
}

TEST_F(AppInfoTest, WriteIntoMissingFolderRaisesAndLeavesNothing) {
  const TAppInfo info;
  // A read from the missing folder is no error and gives the default; only the write below throws.
  EXPECT_FALSE(info.IsAutoStartLDT());
  EXPECT_THROW(info.SetIsAutoStartLDT(true), std::runtime_error);
  // Neither the folder nor a partly written file may remain after the failed write.
  EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(AppInfoTest, PathsOfTheProgramFolder) {
  const TAppInfo info;
  EXPECT_EQ(info.AppPath(), Path(""));
  EXPECT_EQ(info.SystemFile(), Path("system.ini"));
  // The name depends on the test program that is running, so only its presence is checked.
  EXPECT_FALSE(info.AppName().isEmpty());
  EXPECT_EQ(info.FilePath(TSettingFile::LDTMain), Path("GridIni/LDTMain.ini"));
}

TEST_F(AppInfoTest, GetSystemIniNodeValue) {
  EXPECT_EQ(TAppInfo::GetSystemIniNodeValue("Option", "WexoLZDLSmartFileName"), QString());
  Ini("System.ini").WriteString("Option", "WexoLZDLSmartFileName", QStringLiteral(u"智能.exe"));
  // Section and key are found whatever their letter case, here upper-case and lower-case against
  // the mixed case that was written.
  EXPECT_EQ(TAppInfo::GetSystemIniNodeValue("OPTION", "wexolzdlsmartfilename"), QStringLiteral(u"智能.exe"));
  EXPECT_FALSE(Exists("system.ini"));
}

TEST_F(AppInfoTest, CheckConfigureFile) {
  TAppInfo::CheckConfigureFile("LocalData");
  ASSERT_TRUE(QFileInfo(Path("LocalData")).isDir());
  QFile keep(Path("LocalData/keep.txt"));
  ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
  keep.close();
  // A second call on an existing folder must succeed and keep its contents; the file made above
  // would be lost if the folder were created anew.
  TAppInfo::CheckConfigureFile("LocalData");
  EXPECT_TRUE(Exists("LocalData/keep.txt"));
  // A file in the way: the folder cannot be made, and that is said.
  QFile blocker(Path("GridIni"));
  // An empty file called GridIni takes the name, so a folder of that name cannot be created.
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  try {
    TAppInfo::CheckConfigureFile("GridIni");
    ADD_FAILURE() << "no error";
  } catch (const EWexoException& e) {
    EXPECT_EQ(e.Message(), QStringLiteral(u"TAppInfo.CheckConfigureFile 创建文件夹GridIni失败!"));
  }
}

TEST(AppInfoShops, GetShopIDOfATextAndOfACheckList) {
  // DefaultShopList is a global shared with other tests, so it is put back at the end. The checks
  // in between are EXPECTs, which do not leave the function, so a failed one still reaches the
  // restoring line.
  const QString saved = DefaultShopList;
  DefaultShopList = QStringLiteral("'001','002'");
  // The default list is already quoted and passes through unchanged, while a single shop gets its
  // quotes added, as the next line shows.
  EXPECT_EQ(TAppInfo::GetShopID(QString()), "'001','002'");
  EXPECT_EQ(TAppInfo::GetShopID(QStringLiteral("001")), "'001'");

  TCheckComboBox box;
  box.AddItem(QStringLiteral(u"001 总店"), "001");
  box.AddItem(QStringLiteral(u"002 分店"), "002");
  box.AddItem(QStringLiteral(u"003 三店"), "003");
  EXPECT_EQ(TAppInfo::GetShopID(&box), "'001','002'");  // nothing checked
  box.SetChecked(1, true);
  box.SetChecked(2, true);
  // The result is built from the ids of the checked items, whereas CheckedText joins their
  // captions.
  EXPECT_EQ(TAppInfo::GetShopID(&box), "'002','003'");
  EXPECT_EQ(box.CheckedText(), QStringLiteral(u"002 分店;003 三店"));
  QObject other;
  // An object that is no check list counts as no choice and gives the default list, as a null
  // pointer does. The cast below selects the object overload over the text one.
  EXPECT_EQ(TAppInfo::GetShopID(&other), "'001','002'");
  EXPECT_EQ(TAppInfo::GetShopID(static_cast<const QObject*>(nullptr)), "'001','002'");
  DefaultShopList = saved;
}

TEST(AppInfoShops, ACheckListInALayoutShowsTheWholeOfItsCheckedCaptions) {
  QWidget bar;
  auto* layout = new QHBoxLayout(&bar);
  auto* box = new TCheckComboBox(&bar);
  layout->addWidget(box);
  // The stretch takes up the spare width, so the box gets the size it asks for and not the whole
  // 900 pixels; otherwise the width checks would prove nothing.
  layout->addStretch();
  for (const char* id : {"001", "002", "003"})
    box->AddItem(QString::fromLatin1(id) + QStringLiteral(u" 岚舟足道 (演示店)"), QString::fromLatin1(id));
  bar.resize(900, 40);
  bar.show();
  // Returns the width left over beside the checked text; zero or less means that the text is cut.
  // Posted events are delivered and the layout activated first, since a changed size request
  // reaches the geometry only then.
  const auto shown = [box] {
    QCoreApplication::sendPostedEvents();
    box->parentWidget()->layout()->activate();
    return box->width() - box->fontMetrics().horizontalAdvance(box->CheckedText());
  };
  // The comma operator ticks the first shop before measuring.
  const int one = (box->SetChecked(0, true), shown());
  EXPECT_GT(one, 0);
  // Ticking more shops widens the box, so its text is not cut.
  box->SetChecked(1, true);
  box->SetChecked(2, true);
  EXPECT_GT(shown(), 0);
  EXPECT_EQ(box->toolTip(), box->CheckedText());
  // The list shows the whole caption of each shop, next to its tick.
  box->setFixedWidth(60);
  // The box has just been fixed at 60 pixels, so the popup must take its width from the captions
  // and not from the box.
  box->showPopup();
  QCoreApplication::sendPostedEvents();
  EXPECT_GT(box->view()->viewport()->width(), box->fontMetrics().horizontalAdvance(box->Description(0)) +
                                                  box->style()->pixelMetric(QStyle::PM_IndicatorWidth));
  box->hidePopup();
}

TEST(AppInfoShops, ClassOperationsWithoutEffect) {
  // Nothing to observe here: the call only has to return normally.
  TAppInfo::SetShopValue();
  EXPECT_TRUE(TAppInfo::CheckCanLogin());
}

TEST_F(AppInfoTest, SettingsKeyIsASettingWithTheInstallationsKey) {
  EXPECT_EQ(SettingsKey(), "quirm");
  Store(TAppInfoKey::CipherKey, "");
  EXPECT_EQ(SettingsKey(), "quirm");
  Store(TAppInfoKey::CipherKey, "shopkey");
  // The same function now returns the stored text, so a change to the CipherKey entry takes effect
  // at the next call, without a restart.
  EXPECT_EQ(SettingsKey(), "shopkey");
}

}  // namespace
