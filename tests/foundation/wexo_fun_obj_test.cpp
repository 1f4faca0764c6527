/*
 * Checks the static helpers of TWexoFunObj one group at a time: validation of mail and IP
 * addresses, number and text conversions, date arithmetic, and work on files and folders. The
 * first four tests are pure calls with fixed answers and share no state. The last one runs in a
 * program folder and is a single sequence, in which each step relies on the files and file dates
 * left by the steps before it.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QThread>

#include "foundation/wexo_fun_obj.h"
#include "platform/date_time.h"
#include "program_folder.h"

namespace {
TEST(WexoFunObj, EmailAddresses) {
  struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"a@b.cn", true}, {"", false},          {"a b@c.cn", false}, {"a@b", false},           {"@b.cn", false},
      {"a@", false},    {"a(b)@c.cn", false}, {"a:b@c.cn", false}, {"x.y@mail.z.com", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TWexoFunObj::IsValidEmail(QString::fromUtf8(c.text)), c.valid) << c.text;
}

TEST(WexoFunObj, Addresses) {
  // The first octet lands in the lowest byte: 192 is C0, 168 is A8, 1 is 01 and 20 is 14, which
  // reads as 0x1401A8C0.
  EXPECT_EQ(TWexoFunObj::IPToInt(QStringLiteral("192.168.1.20")), 0x1401A8C0u);
  EXPECT_EQ(TWexoFunObj::IntToIP(0x1401A8C0u, false), QStringLiteral("192.168.1.20"));
  EXPECT_EQ(TWexoFunObj::IntToIP(0x1401A8C0u, true), QStringLiteral("20.1.168.192"));
  EXPECT_EQ(TWexoFunObj::IPToInt(QStringLiteral("1.2.3")), 0xFFFFFFFFu);
  for (const char* ip : {"0.0.0.0", "255.255.255.255", "10.0.0.1"})
    EXPECT_TRUE(TWexoFunObj::IsValidIP(QString::fromLatin1(ip))) << ip;
  for (const char* ip : {"256.1.1.1", "1.2.3", "1.2.3.4.5", "a.b.c.d", "1..2.3", "-1.2.3.4", ""})
    EXPECT_FALSE(TWexoFunObj::IsValidIP(QString::fromLatin1(ip))) << ip;
  // No netmask is passed in; the answer is the address with its last octet set to 255.
  EXPECT_EQ(TWexoFunObj::GetBroadCastIP(QStringLiteral("192.168.1.20")), QStringLiteral("192.168.1.255"));
  EXPECT_TRUE(TWexoFunObj::IsBroadCaseIP(QStringLiteral("192.168.1.255")));
  EXPECT_FALSE(TWexoFunObj::IsBroadCaseIP(QStringLiteral("192.168.1.25")));
}

TEST(WexoFunObj, NumberAndTextConversions) {
  EXPECT_EQ(TWexoFunObj::HexToInt(QStringLiteral("1aF")), 0x1AF);
  EXPECT_EQ(TWexoFunObj::HexToInt(QStringLiteral("xyz")), 0);
  EXPECT_EQ(TWexoFunObj::IntToHex(255, 4), QStringLiteral("00FF"));
  // The direction is the reverse of what the name suggests: text goes in and two hex digits per
  // character come out, "A" as 41 and the line feed as 0A. StrToHex turns them back.
  EXPECT_EQ(TWexoFunObj::HexToStr(QStringLiteral("A\n")), QStringLiteral("410A"));
  EXPECT_EQ(TWexoFunObj::StrToHex(QStringLiteral("410A")), QStringLiteral("A\n"));
  EXPECT_EQ(TWexoFunObj::IntToBin(0, 0), QStringLiteral("0"));
  EXPECT_EQ(TWexoFunObj::IntToBin(5, 8), QStringLiteral("00000101"));
  // The "x" counts as a zero but keeps its place: 4 + 0 + 1 = 5.
  EXPECT_EQ(TWexoFunObj::BinToInt(QStringLiteral("1x1")), 5);
  EXPECT_EQ(TWexoFunObj::HexToBin(QStringLiteral("A3")), QStringLiteral("10100011"));
  EXPECT_EQ(TWexoFunObj::IntHighToLow(0x11223344u), 0x44332211u);
  // "R" (52) sits in the lowest byte and the last "F" (46) in the highest. A text of three
  // characters gives 0 instead.
  EXPECT_EQ(TWexoFunObj::MakeFcc(QStringLiteral("RIFF")), 0x46464952u);
  EXPECT_EQ(TWexoFunObj::MakeFcc(QStringLiteral("RIF")), 0u);
  EXPECT_EQ(
      TWexoFunObj::MsgFormat(QStringLiteral("%s号房%s"), {QStringLiteral("8"), QStringLiteral("已清扫")}),
      QStringLiteral("8号房已清扫"));
  EXPECT_EQ(TWexoFunObj::GetSTRList(QStringLiteral("价格(元)说明")), QStringLiteral("元"));
  EXPECT_EQ(TWexoFunObj::Padl(QStringLiteral("7"), 3, u'0'), QStringLiteral("007"));
  EXPECT_EQ(TWexoFunObj::Replace(QStringLiteral("aAa"), QStringLiteral("a"), QStringLiteral("b"), false),
            QStringLiteral("bbb"));
  EXPECT_DOUBLE_EQ(TWexoFunObj::SRound(2.345678, 2), 2.35);
  EXPECT_TRUE(TWexoFunObj::GetGuidID().startsWith(u'{'));
}

TEST(WexoFunObj, DateArithmetic) {
  EXPECT_EQ(TWexoFunObj::SMonthDays(true, 2), 29);
  EXPECT_EQ(TWexoFunObj::SMonthDays(false, 2), 28);
  // A month outside 1 to 12 answers 31 here and raises no error.
  EXPECT_EQ(TWexoFunObj::SMonthDays(false, 13), 31);
  EXPECT_EQ(TWexoFunObj::SDaysOFMonth(2100, 2), 28);
  // One and a half days of 86400 seconds make 129600.
  EXPECT_EQ(TWexoFunObj::DateTimeToIntTime(TDateTime(1.5)), 129600u);
  EXPECT_DOUBLE_EQ(TWexoFunObj::IntTimeToDateTime(129600).value(), 1.5);
  const TDateTime t(45000.25);  // 2023-03-15 06:00 local
  EXPECT_DOUBLE_EQ(TWexoFunObj::time_tToDateTime(TWexoFunObj::DateTimeTotime_t(t)).value(), 45000.25);
  EXPECT_EQ(TWexoFunObj::DateTimeTotime_t(t), QDateTime(QDate(2023, 3, 15), QTime(6, 0)).toSecsSinceEpoch());
}

using WexoFunObjFileTest = ProgramFolderTest;

TEST_F(WexoFunObjFileTest, FilesAndFolders) {
  ASSERT_TRUE(TWexoFunObj::MakeDir(Path(QStringLiteral("a/b/c"))));
  EXPECT_TRUE(TWexoFunObj::MakeDir(QString()));
  ASSERT_TRUE(TWexoFunObj::CreateUnicodeTextFile(Path(QStringLiteral("a/u.txt"))));
  EXPECT_EQ(TWexoFunObj::GetFileSize(Path(QStringLiteral("a/u.txt"))), 2);
  ASSERT_TRUE(TWexoFunObj::CopyFile(Path(QStringLiteral("a/u.txt")), Path(QStringLiteral("a/b/v.txt"))));
  // The second copy meets an existing target and must still succeed.
  ASSERT_TRUE(TWexoFunObj::CopyFile(Path(QStringLiteral("a/u.txt")), Path(QStringLiteral("a/b/v.txt"))));
  // Two bytes in a/u.txt and two in a/b/v.txt make 4; without subfolders u.txt alone counts.
  EXPECT_EQ(TWexoFunObj::GetDirSize(Path(QStringLiteral("a")), true), 4);
  EXPECT_EQ(TWexoFunObj::GetDirSize(Path(QStringLiteral("a")), false), 2);
  EXPECT_EQ(TWexoFunObj::GetFileList(Path(QStringLiteral("a/b")), QStringLiteral("txt")),
            QStringList{"v.txt"});
  const QDateTime old = QDateTime::currentDateTime().addDays(-3);
  ASSERT_TRUE(TWexoFunObj::SetFileDate(Path(QStringLiteral("a/b/v.txt")), old));
  EXPECT_EQ(TWexoFunObj::GetOldFileName(Path(QStringLiteral("a/*.txt"))), Path(QStringLiteral("a/u.txt")));
  ASSERT_TRUE(TWexoFunObj::CopyFile(Path(QStringLiteral("a/u.txt")), Path(QStringLiteral("a/w.txt"))));
  ASSERT_TRUE(TWexoFunObj::SetFileDate(Path(QStringLiteral("a/w.txt")), old));
  EXPECT_EQ(TWexoFunObj::GetOldFileName(Path(QStringLiteral("a/*.txt"))), Path(QStringLiteral("a/w.txt")));
  EXPECT_EQ(TWexoFunObj::GetOldFileName(Path(QStringLiteral("a/*.none"))), QString());
  EXPECT_TRUE(TWexoFunObj::Deltree(Path(QStringLiteral("a"))));
  EXPECT_FALSE(Exists(QStringLiteral("a")));
}
}  // namespace
