/*
 * Checks TIniFile and TIniWriteBatch through real files: a test puts exact bytes on disk, reads or
 * writes through the class, then compares values or the whole file byte for byte. Both sides
 * matter, because a rewrite has to keep foreign lines, line ends and encoding as they were. The
 * path of a file is all that objects share here, so several tests open a second object on the same
 * path to show that it sees the first one's writes. The number tests need no file and call the
 * static conversions directly.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <thread>

#include "platform/gbk.h"
#include "platform/ini_file.h"

namespace {

// gtest builds a new fixture for each test, so each one starts with an empty folder of its own.
// QTemporaryDir removes that folder with its files when the fixture is destroyed.
class IniFileTest : public ::testing::Test {
 protected:
  QString Path(const QString& name = QStringLiteral("System.ini")) const { return FDir.filePath(name); }
  // Replaces the whole file, since WriteOnly truncates. The bytes are on disk when Put returns,
  // because the destructor of f flushes and closes it. A failed ASSERT leaves only Put, and the
  // calling test runs on.
  void Put(const QByteArray& bytes, const QString& name = QStringLiteral("System.ini")) const {
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // The marker text keeps a file that cannot be opened apart from an empty one, which gives an
  // empty array.
  QByteArray Get(const QString& name = QStringLiteral("System.ini")) const {
    QFile f(Path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  QTemporaryDir FDir;
};

TEST_F(IniFileTest, NamesMatchInAnyLetterCase) {
  Put("[DataBase]\r\nServerName=db1\r\nCallWoMan=1\r\n");
  TIniFile ini(Path());
  EXPECT_EQ(ini.ReadString("database", "SERVERNAME", "x"), "db1");
  EXPECT_EQ(ini.ReadString("DATABASE", "servername", "x"), "db1");
  EXPECT_TRUE(ini.ValueExists("dAtAbAsE", "callwoman"));

  // Another spelling of the key writes the same key, in its first spelling.
  ini.WriteString("database", "CallWoman", "0");
  EXPECT_EQ(Get(), "[DataBase]\r\nServerName=db1\r\nCallWoMan=0\r\n");
  EXPECT_EQ(ini.ReadSection("DATABASE"), QStringList({"ServerName", "CallWoMan"}));

  // The file name itself matches in any case, and a backslash separates folders.
  EXPECT_EQ(TIniFile(Path("system.INI")).ReadString("DataBase", "ServerName", "x"), "db1");
  // On a file system that tells letter case apart, this write could make a second file beside
  // System.ini. The folder listing below proves that the existing file was taken, and that it kept
  // its spelling.
  TIniFile(Path("SYSTEM.ini")).WriteString("DataBase", "ServerName", "db2");
  EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files), QStringList({"System.ini"}));
  ASSERT_TRUE(QDir(FDir.path()).mkdir("GridIni"));
  // The folder exists as GridIni and is found under the name gridini. The file does not exist yet,
  // so it is created with the spelling given here, LDTMain.ini, and later lookups may spell it
  // differently.
  TIniFile(FDir.path() + "\\gridini\\LDTMain.ini").WriteString("Main", "Top", "5");
  EXPECT_EQ(TIniFile(Path("GridIni/ldtmain.ini")).ReadInteger("main", "top", 0), 5);
  EXPECT_EQ(QDir(FDir.filePath("GridIni")).entryList(QDir::Files), QStringList({"LDTMain.ini"}));
}

TEST_F(IniFileTest, MissingFileSectionOrKeyReadsDefaultAndCreatesNothing) {
  TIniFile missing(Path("Missing.ini"));
  EXPECT_EQ(missing.ReadString("A", "k", "def"), "def");
  EXPECT_EQ(missing.ReadInteger("A", "k", 42), 42);
  EXPECT_TRUE(missing.ReadBool("A", "k", true));
  EXPECT_EQ(missing.ReadFloat("A", "k", 2.5), 2.5);
  EXPECT_FALSE(missing.SectionExists("A"));
  EXPECT_FALSE(missing.ValueExists("A", "k"));
  EXPECT_TRUE(missing.ReadSections().isEmpty());
  EXPECT_TRUE(missing.ReadSectionValues("A").isEmpty());
  // Removing something from a file that does not exist must not create an empty file as a side
  // effect.
  missing.DeleteKey("A", "k");
  missing.EraseSection("A");
  EXPECT_FALSE(QFile::exists(Path("Missing.ini")));
  // The Hidden filter makes the listing show dot files too, so a helper file left behind would
  // also fail the test.
  EXPECT_TRUE(QDir(FDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());

  Put("[A]\r\nk=v\r\n");
  TIniFile ini(Path());
  EXPECT_EQ(ini.ReadString("B", "k", "def"), "def");
  EXPECT_EQ(ini.ReadString("A", "other", "def"), "def");
  ini.DeleteKey("A", "other");
  ini.EraseSection("B");
  EXPECT_EQ(Get(), "[A]\r\nk=v\r\n");
}

TEST_F(IniFileTest, WriteCreatesFileSectionAndKeyInGbkWithCrlf) {
  TIniFile ini(Path("SMSSetup.ini"));
  // The value holds square brackets on purpose: they must stay part of the value and not be read
  // as a section header.
  ini.WriteString("SMS", "Template", QStringLiteral("尊敬的[卡号]"));
  ini.WriteInteger("SMS", "Count", -3);
  ini.WriteBool("Other", "On", true);
  ini.WriteFloat("Other", "Rate", 0.5);
  // Sections and keys stand in the order of their first write. The typed writes leave plain text:
  // -3 as it is, true as 1, and 0.5 with a point.
  EXPECT_EQ(Get("SMSSetup.ini"), "[SMS]\r\nTemplate=" + Gbk::encode(QStringLiteral("尊敬的[卡号]")) +
                                     "\r\nCount=-3\r\n[Other]\r\nOn=1\r\nRate=0.5\r\n");
  // A fresh object, as another window would create it, reads what was written.
  TIniFile again(Path("smssetup.ini"));
  EXPECT_EQ(again.ReadString("sms", "template", ""), QStringLiteral("尊敬的[卡号]"));
  EXPECT_EQ(again.ReadInteger("SMS", "Count", 0), -3);
  EXPECT_TRUE(again.ReadBool("Other", "On", false));
  EXPECT_EQ(again.ReadFloat("Other", "Rate", 0), 0.5);

  // A line break cannot add lines to the file.
  again.WriteString("SMS", "Template", "a\r\n[Evil]\nk=v");
  // CR and LF are each replaced by one space. So \r\n after the a gives two spaces and the lone \n
  // after [Evil] gives one, and all of it stays on one line.
  EXPECT_EQ(again.ReadString("SMS", "Template", ""), "a  [Evil] k=v");
  EXPECT_FALSE(again.SectionExists("Evil"));
  // The temporary file of the write does not stay behind.
  EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"SMSSetup.ini"}));
}

TEST_F(IniFileTest, CommentsBlankAndUnknownLinesSurviveRewrite) {
  // This text ends its lines with a bare LF, so it also shows that added lines follow the line
  // ends of the file and not the CRLF of a new one.
  const QByteArray original =
      "; settings of this workstation\n"
      "stray line before any section\n"
      "[Printer]\n"
      "; the receipt printer\n"
      "Name = POS58 \n"
      "garbage without equals\n"
      "#Port=COM1\n"
      "\n"
      "; next section\n"
      "[Display]\n"
      "Port=COM3\n";
  Put(original);
  TIniFile ini(Path());
  EXPECT_EQ(ini.ReadString("Printer", "Name", ""), "POS58");
  // Two lines could be mistaken for this key: #Port=COM1, which is a comment, and Port=COM3, which
  // belongs to the next section.
  EXPECT_FALSE(ini.ValueExists("Printer", "Port"));
  ini.WriteString("Printer", "Name", "POS80");
  // A new key goes below the last line of its section that is neither blank nor a comment. Width
  // therefore lands after the garbage line, while #Port=COM1, the blank line and the comment that
  // introduces [Display] stay beneath it.
  ini.WriteString("Printer", "Width", "80");
  ini.WriteString("Display", "Baud", "9600");
  ini.WriteString("New", "Key", "1");
  // Only the line of the changed key is laid out anew: "Name = POS58 " comes back as "Name=POS80",
  // without the blanks around the equals sign.
  EXPECT_EQ(Get(),
            "; settings of this workstation\n"
            "stray line before any section\n"
            "[Printer]\n"
            "; the receipt printer\n"
            "Name=POS80\n"
            "garbage without equals\n"
            "Width=80\n"
            "#Port=COM1\n"
            "\n"
            "; next section\n"
            "[Display]\n"
            "Port=COM3\n"
            "Baud=9600\n"
            "[New]\n"
            "Key=1\n");
}

TEST_F(IniFileTest, Utf8FileWithByteOrderMarkRoundTrips) {
  Put("\xEF\xBB\xBF[显示]\r\n标题=岚舟\r\n");
  TIniFile ini(Path());
  EXPECT_EQ(ini.ReadString(QStringLiteral("显示"), QStringLiteral("标题"), ""), QStringLiteral("岚舟"));
  // The emoji has no GBK code, so it survives only if the file is written back as UTF-8. The next
  // check also wants the mark still in front.
  ini.WriteString(QStringLiteral("显示"), QStringLiteral("标题"), QStringLiteral("欢迎光临😀"));
  EXPECT_EQ(Get(), QByteArray("\xEF\xBB\xBF") + QStringLiteral("[显示]\r\n标题=欢迎光临😀\r\n").toUtf8());
  EXPECT_EQ(ini.ReadString(QStringLiteral("显示"), QStringLiteral("标题"), ""), QStringLiteral("欢迎光临😀"));

  // Without the mark the file is GBK, and a character GBK lacks becomes '?'.
  Put(Gbk::encode(QStringLiteral("[显示]\r\n标题=岚舟\r\n")), "Gbk.ini");
  TIniFile gbk(Path("Gbk.ini"));
  EXPECT_EQ(gbk.ReadString(QStringLiteral("显示"), QStringLiteral("标题"), ""), QStringLiteral("岚舟"));
  // The replacement is lasting: the object reads back the '?' that is on disk, not the text it was
  // handed.
  gbk.WriteString(QStringLiteral("显示"), QStringLiteral("标题"), QStringLiteral("欢迎😀"));
  EXPECT_EQ(Get("Gbk.ini"), Gbk::encode(QStringLiteral("[显示]\r\n标题=欢迎?\r\n")));
  EXPECT_EQ(gbk.ReadString(QStringLiteral("显示"), QStringLiteral("标题"), ""), QStringLiteral("欢迎?"));
}

TEST_F(IniFileTest, WriteLeavesTheBytesOfOtherLinesAlone) {
  // Bytes that are not GBK (or, after the mark, not UTF-8) stay as they were
  // in the lines that a write does not touch.
  struct Case {
    QByteArray before, after;
  };
  // In the first case \xFF is no GBK lead byte and \x81 is a lead byte with no second byte before
  // the line end. In the second, \xC3 lacks its continuation byte and \xE6 starts a three-byte
  // character that the line end cuts off. The space after \xFF\xFF is needed, as a hex escape
  // would otherwise swallow the letters "cd".
  const Case cases[] = {
      {"[A]\r\nName=ab\xFF\xFF cd\r\nTail=\x81\r\n", "[A]\r\nName=ab\xFF\xFF cd\r\nTail=\x81\r\nNew=1\r\n"},
      {"\xEF\xBB\xBF[A]\nBad=\xC3\x28\xE6\n", "\xEF\xBB\xBF[A]\nBad=\xC3\x28\xE6\nNew=1\n"},
  };
  for (const Case& c : cases) {
    Put(c.before);
    TIniFile ini(Path());
    // Whatever text the broken bytes decode to is kept here, so that the last check can show that
    // writing and deleting did not change how they read.
    const QString bad = ini.ReadSectionValues("A").join(u'|');
    ini.WriteString("A", "New", "1");
    EXPECT_EQ(Get(), c.after);
    // Deleting the key just added must restore the file to the byte, including the line end of the
    // last line.
    ini.DeleteKey("A", "New");
    EXPECT_EQ(Get(), c.before);
    EXPECT_EQ(ini.ReadSectionValues("A").join(u'|'), bad);
  }
}

TEST_F(IniFileTest, ValuesAreTrimmedAndUnquoted) {
  // Blanks and tabs around key and value go first, then one pair of matching quotes. The blanks
  // inside the quotes therefore survive: "  quoted " keeps its two leading spaces and the trailing
  // one. A quote without its partner stays as text.
  Put("[A]\r\n  key\t=  two words\t \r\nq=\"  quoted \"\r\ns='x'\r\nhalf=\"open\r\nempty=\r\n");
  TIniFile ini(Path());
  EXPECT_EQ(ini.ReadString("A", "key", ""), "two words");
  EXPECT_EQ(ini.ReadString("A", "q", ""), "  quoted ");
  EXPECT_EQ(ini.ReadString("A", "s", ""), "x");
  EXPECT_EQ(ini.ReadString("A", "half", ""), "\"open");
  // A key with nothing after the equals sign is present, so it reads as empty text. The default is
  // for a missing key.
  EXPECT_EQ(ini.ReadString("A", "empty", "def"), "");
  EXPECT_EQ(ini.ReadSectionValues("a"),
            QStringList({"key=two words", "q=  quoted ", "s=x", "half=\"open", "empty="}));
}

TEST(IniFileNumbers, IntegerTextFollowsTheOriginal) {
  // Hexadecimal text may use all 32 bits and wraps into the sign, so $FFFFFFFF is -1, while
  // decimal text must fit a signed int, so 2147483648 fails. A sign may stand before the hex
  // prefix: -$10 is -16. A prefix or sign without digits fails, as does trailing text, even a
  // single blank.
  const struct {
    const char* text;
    bool ok;
    // The smallest int is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // an int.
    int value;
  } cases[] = {
      {"12", true, 12},
      {"+7", true, 7},
      {"-15", true, -15},
      {"0x1F", true, 31},
      {"0X1f", true, 31},
      {"$1F", true, 31},
      {"x10", true, 16},
      {"-$10", true, -16},
      {"$FFFFFFFF", true, -1},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},
      {"$100000000", false, 0},
      {"", false, 0},
      {"12abc", false, 0},
      {"1.5", false, 0},
      {"0x", false, 0},
      {"-", false, 0},
      {"12 ", false, 0},
      {"true", false, 0},
  };
  for (const auto& c : cases) {
    int v = 0;
    EXPECT_EQ(TIniFile::ParseInteger(QString::fromLatin1(c.text), &v), c.ok) << c.text;
    // After a failure the content of v is not checked, so no caller should build on it from this
    // test.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(IniFileNumbers, FloatTextFollowsTheOriginal) {
  // At most 15 significant digits are kept, hence fifteen threes for 1/3. 1e14 has 15 digits
  // before the point and is written out, 1e15 would need 16 and turns to exponent form. On the
  // small side 0.00001 is still plain and 0.000001 becomes 1E-6. The exponent has neither a plus
  // sign nor leading zeros.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {1, "1"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {100, "100"},
      {1e14, "100000000000000"},
      {1e15, "1E15"},
      {1.5e20, "1.5E20"},
      {0.00001, "0.00001"},
      {0.000001, "1E-6"},
      {1.0 / 3, "0.333333333333333"},
      {123.456, "123.456"},
  };
  for (const auto& c : cases) EXPECT_EQ(TIniFile::FloatToText(c.value), c.text) << c.text;
}

TEST_F(IniFileTest, TypedReadsFallBackToTheDefault) {
  Put("[N]\r\nhex=0x10\r\nbad=12a\r\ntwo=2\r\nzero=0\r\nword=true\r\nspaced= 7 \r\nf=2.75\r\nfbad=2,75\r\n");
  TIniFile ini(Path());
  EXPECT_EQ(ini.ReadInteger("N", "hex", 0), 16);
  // The whole text has to be a number. 12a gives the default -1 and not the 12 it starts with.
  EXPECT_EQ(ini.ReadInteger("N", "bad", -1), -1);
  // ParseInteger refuses a trailing blank, so this 7 shows that the blanks of the value are cut
  // off before it is parsed.
  EXPECT_EQ(ini.ReadInteger("N", "spaced", 0), 7);
  // ReadBool is "integer <> 0": 2 is true, a word is the default.
  EXPECT_TRUE(ini.ReadBool("N", "two", false));
  EXPECT_FALSE(ini.ReadBool("N", "zero", true));
  // The word is read with both defaults, because one check alone could not tell "true was
  // understood" from "the default came back".
  EXPECT_TRUE(ini.ReadBool("N", "word", true));
  EXPECT_FALSE(ini.ReadBool("N", "word", false));
  EXPECT_EQ(ini.ReadFloat("N", "f", 0), 2.75);
  // A comma is not taken as the decimal point, so the default is returned and not 2 or 2.75.
  EXPECT_EQ(ini.ReadFloat("N", "fbad", 1.25), 1.25);
}

TEST_F(IniFileTest, SectionListsAndErasing) {
  // The text holds two traps: a and A are the same key twice, and [One] and [one] are the same
  // section twice.
  Put("[One]\r\na=1\r\nA=dup\r\nb=2\r\n[Empty]\r\n; only a comment\r\n[Two]\r\nc=3\r\n[one]\r\nd=4\r\n");
  TIniFile ini(Path());
  EXPECT_EQ(ini.ReadSections(), QStringList({"One", "Empty", "Two"}));
  // Duplicate keys are listed once, in their first spelling. The key d stands under the second
  // header [one] and is not listed, so only the first block of a repeated section is read.
  EXPECT_EQ(ini.ReadSection("ONE"), QStringList({"a", "b"}));
  EXPECT_EQ(ini.ReadString("one", "a", ""), "1");  // the first of duplicates counts
  // As the original: a section without keys does not exist.
  EXPECT_FALSE(ini.SectionExists("Empty"));
  EXPECT_TRUE(ini.SectionExists("two"));

  // Deleting takes out each duplicate. If only a=1 went, A=dup would move up and the key would
  // seem to exist with another value.
  ini.DeleteKey("One", "A");
  EXPECT_FALSE(ini.ValueExists("One", "a"));
  EXPECT_EQ(ini.ReadSectionValues("One"), QStringList({"b=2"}));
  // Both blocks, [One] and [one], have to go. Otherwise the second would become the first and d
  // would suddenly be readable.
  ini.EraseSection("ONE");
  EXPECT_EQ(Get(), "[Empty]\r\n; only a comment\r\n[Two]\r\nc=3\r\n");
}

TEST_F(IniFileTest, ChangeOnDiskIsSeenAtOnce) {
  Put("[A]\r\nk=1\r\n");
  // An old time stamp lets the reader trust its cache.
  const QByteArray path = QFile::encodeName(Path());
  // The two entries are the access time and the modification time, in that order, given in seconds
  // since 1970.
  const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), old, 0), 0);
  TIniFile ini(Path());
  EXPECT_EQ(ini.ReadString("A", "k", ""), "1");
  EXPECT_EQ(ini.ReadString("A", "k", ""), "1");

  // Another program rewrites the file in place, same size, and even puts the
  // old time stamp back.
  {
    // The inner braces close f before the time stamp is set again, since flushing the data at
    // close would move the modification time. ReadWrite does not truncate, so the ten bytes are
    // replaced in the same file at the same size.
    QFile f(Path());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.write("[A]\r\nk=2\r\n");
  }
  // Size, file and modification time are now as they were at the first read. The status change
  // time is not, as utimensat cannot set it.
  ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), old, 0), 0);
  EXPECT_EQ(ini.ReadString("A", "k", ""), "2");

  // A write through another object is seen by the first one.
  TIniFile(Path()).WriteString("A", "k", "3");
  EXPECT_EQ(ini.ReadString("A", "k", ""), "3");
  ASSERT_TRUE(QFile::remove(Path()));
  EXPECT_EQ(ini.ReadString("A", "k", "gone"), "gone");
}

TEST_F(IniFileTest, TrustedCacheSeesReplacementsAndResizes) {
  // The offset is static and so holds for every TIniFile in the process. The destructor puts it
  // back to 0 even when a failed ASSERT leaves the test early, which keeps later tests unaffected.
  struct ClockAhead {
    ClockAhead() { TIniFile::SetCacheClockOffsetForTest(60); }
    ~ClockAhead() { TIniFile::SetCacheClockOffsetForTest(0); }
  } clock;
  Put("[A]\r\nk=1\r\n");
  TIniFile ini(Path());
  // The second object names the file in another letter case, so the search for the real name has
  // to notice each change as well as the content.
  TIniFile other(Path("system.ini"));
  EXPECT_EQ(ini.ReadString("A", "k", ""), "1");
  EXPECT_EQ(other.ReadString("A", "k", "none"), "1");
  Put("[A]\r\nk=22\r\n");  // in place, another size
  EXPECT_EQ(ini.ReadString("A", "k", ""), "22");
  EXPECT_EQ(other.ReadString("A", "k", "none"), "22");
  TIniFile(Path()).WriteString("A", "k", "3");  // a new file renamed over it
  EXPECT_EQ(ini.ReadString("A", "k", ""), "3");
  EXPECT_EQ(other.ReadString("A", "k", "none"), "3");
  ASSERT_TRUE(QFile::remove(Path()));
  EXPECT_EQ(ini.ReadString("A", "k", "gone"), "gone");
  EXPECT_EQ(other.ReadString("A", "k", "gone"), "gone");
  // This name had led to System.ini, which is gone by now. The object must find the file under its
  // new spelling and neither hold on to the old one nor to the fact that it was missing.
  Put("[A]\r\nk=4\r\n", "SYSTEM.INI");  // a name in another case appears
  EXPECT_EQ(other.ReadString("A", "k", "none"), "4");
}

// Each write reads the file, changes one key and replaces the whole. If two threads did that at
// once without excluding each other, the later one would drop the other's key, and fewer than 4 *
// 8 = 32 keys would be left. The threads also race to create the file.
TEST_F(IniFileTest, ConcurrentWritersKeepEachOthersKeys) {
  constexpr int kThreads = 4, kKeys = 8;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([this, t] {
      for (int k = 0; k < kKeys; ++k)
        TIniFile(Path()).WriteInteger("Jobs", QString("T%1K%2").arg(t).arg(k), k);
    });
  for (auto& th : threads) th.join();
  TIniFile ini(Path());
  EXPECT_EQ(ini.ReadSection("Jobs").size(), kThreads * kKeys);
  for (int t = 0; t < kThreads; ++t)
    for (int k = 0; k < kKeys; ++k)
      EXPECT_EQ(ini.ReadInteger("jobs", QString("t%1k%2").arg(t).arg(k), -1), k);
}

// A batch leaves the file as the same writes of TIniFile one by one, but
// writes it only at Commit.
TEST_F(IniFileTest, BatchWritesAsTheSameWritesOneByOne) {
  const QByteArray original =
      "; settings\r\n"
      "[Printer]\r\n"
      "Name = POS58 \r\n"
      "garbage without equals\r\n"
      "\r\n"
      "[Display]\r\n"
      "Port=COM3\r\n";
  // A generic lambda, so that both classes run the very same calls. The list has a key in another
  // spelling, a key written twice (Width is 80, then 58), a new section, a value with a line break
  // and a value that is already there.
  const auto writes = [](auto& ini) {
    ini.WriteString("printer", "NAME", "POS80");
    ini.WriteInteger("Printer", "Width", 80);
    ini.WriteBool("Display", "On", true);
    ini.WriteFloat("New", "Scale", 1.5);
    ini.WriteString("New", "Line", "a\nb");
    ini.WriteString("Printer", "Width", "58");
    ini.WriteString("Display", "Port", "COM3");
  };
  Put(original, "One.ini");
  TIniFile one(Path("One.ini"));
  writes(one);
  Put(original, "Batch.ini");
  TIniWriteBatch batch(Path("Batch.ini"));
  writes(batch);
  // Nothing may reach the disk before Commit.
  EXPECT_EQ(Get("Batch.ini"), original);
  batch.Commit();
  EXPECT_EQ(Get("Batch.ini"), Get("One.ini"));
  EXPECT_EQ(TIniFile(Path("Batch.ini")).ReadString("printer", "width", ""), "58");

  // Writes of the values the file holds leave it untouched; a new file is
  // made as a write of TIniFile makes it.
  struct stat before, after;
  ASSERT_EQ(::stat(QFile::encodeName(Path("Batch.ini")).constData(), &before), 0);
  TIniWriteBatch same(Path("Batch.ini"));
  same.WriteString("Display", "Port", "COM3");
  same.Commit();
  ASSERT_EQ(::stat(QFile::encodeName(Path("Batch.ini")).constData(), &after), 0);
  // A rewrite puts a new file in place of the old one and would give another inode number. An
  // equal number shows that Commit skipped the write.
  EXPECT_EQ(before.st_ino, after.st_ino);
  TIniWriteBatch fresh(Path("Fresh.ini"));
  fresh.WriteString("A", "k", "v");
  fresh.Commit();
  EXPECT_EQ(Get("Fresh.ini"), "[A]\r\nk=v\r\n");

  // The missing folder is not created. WriteString only collects and does not throw, so the error
  // comes from Commit.
  TIniWriteBatch unwritable(FDir.filePath("NoSuchFolder/System.ini"));
  unwritable.WriteString("A", "k", "v");
  EXPECT_THROW(unwritable.Commit(), std::runtime_error);
}

TEST_F(IniFileTest, UnwritableFileRaisesWithItsName) {
  TIniFile ini(FDir.filePath("NoSuchFolder/System.ini"));
  try {
    ini.WriteString("A", "k", "v");
    // Reached only if the write did not throw. FAIL records the failure and returns from the test.
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(QString::fromUtf8(e.what()).indexOf("NoSuchFolder/System.ini"), -1) << e.what();
  }
  // The failed write leaves no trace in the object: it still reads the default and not the v that
  // never got to disk.
  EXPECT_EQ(ini.ReadString("A", "k", "def"), "def");
}

}  // namespace
