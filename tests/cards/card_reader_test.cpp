// The card reader layer on the simulated readers: the number's addressing,
// forms, completion, prefix and reversal on every contactless kind; wrong
// keys, the change of an old key over every trailer (also interrupted);
// the contact card's code and error counter; the magnetic kinds; a missing
// library; the enciphered content with its length record and layout.
#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "tests/cards/cards_fixture.h"

#include "cards/card_content.h"
#include "cards/icard_reader.h"
#include "cards/simulated_cards.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/wexo_system.h"
#include "platform/ini_file.h"

// Stays outside the anonymous namespace: gtest looks for PrintTo among the functions of the
// argument's own namespace, which for QString is the global one.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// PutMifare() uses it unless told otherwise, and it equals the default Password of the settings,
// so a test that configures no key can still open its card.
const QByteArray Factory = QByteArray(6, char(0xFF));
const QByteArray OldKey = QByteArray::fromHex("A0A1A2A3A4A5");
const QByteArray NewKey = QByteArray::fromHex("B0B1B2B3B4B5");

// Every test gets its own temporary directory and with it its own System.ini, so settings never
// pass from one test to the next. Within one test they do stay, and a section that changes one has
// to put it back.
class CardReader : public ::testing::Test {
 protected:
  // The simulated reader is one object shared by all tests; resetting it before and after keeps a
  // card, a trace or a pending interruption from reaching the next test.
  void SetUp() override {
    SetWexoAppPath(FDir.path());
    SimulatedCardReader().Reset();
    Set("Simulated", "1");
  }
  void TearDown() override {
    SimulatedCardReader().Reset();
    SetWexoAppPath(QString());
  }
  // Writes straight into the ini file. The tests construct their TICardReader after the settings
  // it needs, and a new case takes a new reader.
  void Set(const char* aKey, const QString& aValue) {
    TIniFile(FDir.filePath(Q("System.ini"))).WriteString(Q("ICard"), Q(aKey), aValue);
  }
  void Set(const char* aKey, const char* aValue) { Set(aKey, Q(aValue)); }
  // Keys are stored as enciphered upper-case hexadecimal text: six bytes become twelve digits
  // before ZarnEncry, the three bytes of a contact card's code become six.
  void SetKey(const char* aName, const QByteArray& aKey) {
    Set(aName, TWexoSystem::ZarnEncry(QString::fromLatin1(aKey.toHex().toUpper()), SettingsKey()));
  }
  // Puts a fresh card in the reader, in place of the one before, and returns it so that a test can
  // look at the raw blocks behind the reader's back. Only the first key varies; the second stays
  // Factory.
  std::shared_ptr<TSimulatedCard> PutMifare(const QByteArray& aKey = Factory) {
    auto c = TSimulatedCard::BlankMifare(0x11223344);
    c->SetAllKeys(aKey, Factory);
    SimulatedCardReader().PutCard(c);
    return c;
  }
  // Compares whole lines, not parts of them, so the expected text must be complete.
  static bool Has(const TICardReader& r, const QString& aLine) { return r.Info().contains(aLine); }
  QTemporaryDir FDir;
};

// The contact kind (0) and the magnetic kinds (4 and 6) have tests of their own.
const int MifareKinds[] = {ickMifareOne3060, ickMifareOne280, ickRF330, ickDecardD3U};

TEST_F(CardReader, NumberRoundTripOnEveryContactlessKind) {
  for (int kind : MifareKinds) {
    SCOPED_TRACE(kind);
    Set("Key", QString::number(kind));
    auto card = PutMifare();
    TICardReader r;
    ASSERT_TRUE(r.WriteAsciiData(Q("8800012345"))) << r.Info().join(u'|').toStdString();
    // Defaults: byte 0 of block 2 in sector 0; zero bytes after it trimmed.
    const int block = kind == ickMifareOne280 ? 4 : 2;
    // The raw block is checked besides the round trip, because a write and a read that both used a
    // wrong block would still agree with each other.
    EXPECT_EQ(card->Block(block).left(10), QByteArray("8800012345"));
    QString number;
    ASSERT_TRUE(r.ReadAsciiData(number));
    EXPECT_EQ(number, Q("8800012345"));
    EXPECT_EQ(r.Data(), number);
    EXPECT_TRUE(Has(r, Q("data:8800012345")));
    EXPECT_FALSE(r.ButtonsEnabled());
  }
}

TEST_F(CardReader, AddressingFormsCompletionPrefix) {
  Set("Key", "3");
  // The offset counts bytes over the whole card in blocks of 16: 32 / 16 is block 2, and 100 = 6 *
  // 16 + 4 is byte 4 of block 6.
  struct Case {
    const char* offset;
    const char* idType;
    const char* idLength;
    bool byOffset;
    bool completion;
    const char* written;
    const char* read;
    int block;
  };
  // Completion fills with zeros on the left up to IDLength, so "123" with length 8 reads as
  // "00000123". In the hexadecimal form IDLength counts digits: "AB" is stored as 41 42, and eight
  // digits take in two zero bytes after it.
  const Case cases[] = {
      {"32", "0", "20", false, false, "123", "123", 2},
      {"32", "0", "8", false, true, "123", "00000123", 2},
      {"32", "0", "8", false, true, "123456789", "12345678", 2},   // form "0" takes IDLength bytes
      {"32", "9", "8", false, true, "123456789", "123456789", 2},  // whole block, not cut
      {"100", "0", "6", true, false, "ABCDEF", "ABCDEF", 6},       // sector 1, block 6, byte 4
      {"32", "1", "8", false, false, "AB", "41420000", 2},         // hexadecimal form
      {"32", "3", "8", false, false, "0A0B0C0D", "0A0B0C0D", 2},   // four bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    Set("Offset", c.offset);
    Set("IDType", c.idType);
    Set("IDLength", c.idLength);
    Set("IsWriteDataByOffset", c.byOffset ? "1" : "0");
    Set("IsIDCompletion", c.completion ? "1" : "0");
    // A new card for every row, so that no bytes of a longer number from an earlier row are read
    // back.
    auto card = PutMifare();
    TICardReader r;
    ASSERT_TRUE(r.WriteAsciiData(Q(c.written)));
    // Only the row written by offset is checked in the card's memory; the others are judged by
    // what they read back.
    if (c.byOffset) { EXPECT_EQ(card->Block(c.block).mid(4, 6), QByteArray(c.written)); }
    QString number;
    ASSERT_TRUE(r.ReadAsciiData(number));
    EXPECT_EQ(number, Q(c.read));
  }
  // The prefix goes before the number returned, not into the list.
  Set("Offset", "32");
  // The last row left form "3" and length 8 in the settings file, and "42" would otherwise be
  // written and read that way.
  Set("IDType", "0");
  Set("IDLength", "20");
  Set("IsWriteDataByOffset", "0");
  Set("IsIDCompletion", "0");
  Set("IsUsePrefix", "1");
  Set("CardPrefix", "VIP");
  PutMifare();
  TICardReader r;
  ASSERT_TRUE(r.WriteAsciiData(Q("42")));
  QString number;
  ASSERT_TRUE(r.ReadAsciiData(number));
  EXPECT_EQ(number, Q("VIP42"));
  // Data() keeps the number as it stands on the card, so it differs from the returned one as soon
  // as a prefix is used.
  EXPECT_EQ(r.Data(), Q("42"));
}

// Three settings are tried one after another on the same ini file. Each section switches its own
// off again before the next, or the places read would mix.
TEST_F(CardReader, SecondPlaceBlock2AndReversal) {
  Set("Key", "3");
  // The second place is read when the first is empty.
  Set("IsReadDataByOffset2", "1");
  Set("SecondOffset", "80");  // block 5, sector 1
  auto card = PutMifare();
  // Block 2 stays empty on this card, so the number can only have come from the second place, 80 /
  // 16 = block 5.
  card->SetBlock(5, QByteArray("5566"));
  {
    TICardReader r;
    QString number;
    ASSERT_TRUE(r.ReadAsciiData(number));
    EXPECT_EQ(number, Q("5566"));
  }
  // With completion the empty first place is zeros, so the second is not read.
  Set("IsIDCompletion", "1");
  Set("IDLength", "6");
  {
    TICardReader r;
    QString number;
    ASSERT_TRUE(r.ReadAsciiData(number));
    EXPECT_EQ(number, Q("000000"));
  }
  Set("IsIDCompletion", "0");
  Set("IsReadDataByOffset2", "0");
  // A second part of the number at Block2Offset (672: sector 10, block 42).
  Set("IsReadBlock2", "1");
  // IDLength is also the point where the number is split: of the 14 characters the first ten go to
  // the first place and "ABCD" to the second, 672 / 16 = block 42. The read joins the two again.
  Set("IDLength", "10");
  card = PutMifare();
  {
    TICardReader r;
    ASSERT_TRUE(r.WriteAsciiData(Q("1234567890ABCD")));
    EXPECT_EQ(card->Block(42).left(4), QByteArray("ABCD"));
    QString number;
    ASSERT_TRUE(r.ReadAsciiData(number));
    EXPECT_EQ(number, Q("1234567890ABCD"));
  }
  Set("IsReadBlock2", "0");
  Set("IDLength", "20");
  // Reversed on the card for every kind; only kind 3 turns it back.
  Set("IsReversalCard", "1");
  for (int kind : {ickRF330, ickMifareOne3060}) {
    Set("Key", QString::number(kind));
    card = PutMifare();
    TICardReader r;
    ASSERT_TRUE(r.WriteAsciiData(Q("123")));
    EXPECT_EQ(card->Block(2).left(3), QByteArray("321"));
    QString number;
    ASSERT_TRUE(r.ReadAsciiData(number));
    EXPECT_EQ(number, kind == ickRF330 ? Q("123") : Q("321"));
  }
}

TEST_F(CardReader, WrongKeysAndKeyLength) {
  Set("Key", "1");
  SetKey("Password", NewKey);
  SetKey("OldPassword", OldKey);
  // The card carries neither the configured nor the old key, so both tries fail and each leaves
  // its own line. Under OldKey the same check would succeed by changing the card.
  PutMifare(QByteArray::fromHex("C0C1C2C3C4C5"));
  {
    TICardReader r;
    EXPECT_FALSE(r.CheckCard());
    EXPECT_TRUE(Has(r, Q("验证密钥失败，返回值：4")));
    EXPECT_TRUE(Has(r, Q("效验旧密钥错误")));
    QString number;
    EXPECT_FALSE(r.ReadAsciiData(number));
  }
  // Eleven and thirteen digits, one on either side of the twelve required. SetKey() cannot produce
  // them, since whole bytes give an even number of digits, so the text is enciphered here
  // directly.
  for (const char* key : {"B0B1B2B3B4B", "B0B1B2B3B4B5B"}) {
    Set("Password", TWexoSystem::ZarnEncry(Q(key), SettingsKey()));
    TICardReader r;
    EXPECT_FALSE(r.CheckCard());
    EXPECT_EQ(r.Info().last(), Q("密钥长度不对，请重新输入!"));
  }
}

TEST_F(CardReader, OldKeyChangedOverEveryTrailer) {
  for (int kind : MifareKinds) {
    SCOPED_TRACE(kind);
    Set("Key", QString::number(kind));
    SetKey("Password", NewKey);
    SetKey("OldPassword", OldKey);
    // Given as plain hexadecimal text, unlike the two passwords, and expected in the last six
    // bytes of every trailer.
    Set("TransportKeyB", "D0D1D2D3D4D5");
    auto card = PutMifare(OldKey);
    TICardReader r;
    // The check itself makes the change: the new key is refused, the old one accepted, and the
    // trailers are rewritten before the card is reported as good.
    ASSERT_TRUE(r.CheckCard()) << r.Info().join(u'|').toStdString();
    EXPECT_TRUE(Has(r, Q("自动修改旧密钥成功")));
    EXPECT_EQ(r.Info().last(), Q("测卡成功!"));
    // A sector has four blocks and the last is its trailer, so sector 1 has block 7. The 16 bytes
    // are key A (6), access bytes (4) and key B (6). All three are compared, because on a real
    // card wrong access bytes can shut a sector for good.
    for (int s = 0; s < 16; ++s) {
      const QByteArray t = card->Block(4 * s + 3);
      EXPECT_EQ(t.left(6), NewKey) << s;
      EXPECT_EQ(t.mid(6, 4), QByteArray::fromHex("FF078069"));
      EXPECT_EQ(t.mid(10, 6), QByteArray::fromHex("D0D1D2D3D4D5"));
    }
    // The card now reads under the configured key at once.
    SimulatedCardReader().Trace.clear();
    // The trace was cleared after the change, so any writing call found in it now would mean that
    // the trailers are rewritten on every check.
    EXPECT_TRUE(r.CheckCard());
    const QString trace = SimulatedCardReader().Trace.join(u' ');
    EXPECT_FALSE(trace.contains(Q("write")) || trace.contains(Q("change")) || trace.contains(Q("Modify")))
        << trace.toStdString();
  }
}

TEST_F(CardReader, KeyChangeInterruptedHalfWay) {
  Set("Key", "3");
  SetKey("Password", NewKey);
  SetKey("OldPassword", OldKey);
  auto card = PutMifare(OldKey);
  // The card leaves the reader after the sixth write, in the middle of the sixteen trailers.
  SimulatedCardReader().TakeCardAfterWrites(6);
  TICardReader r;
  EXPECT_FALSE(r.CheckCard());
  EXPECT_EQ(r.Info().last(), Q("验证密钥失败，返回值：1"));
  // The trailers are changed in sector order with one write each, so six writes give sectors 0 to
  // 5 the new key and leave 6 to 15 on the old one. Such a card carries both keys at once.
  for (int s = 0; s < 16; ++s) EXPECT_EQ(card->Block(4 * s + 3).left(6), s < 6 ? NewKey : OldKey) << s;
}

TEST_F(CardReader, ContactCardCodeAndCounter) {
  Set("Key", "0");
  // As long as the number written below, so the read ends with it and takes none of the card's
  // bytes behind it.
  Set("IDLength", "10");
  SetKey("Password", QByteArray::fromHex("123456"));
  SetKey("OldPassword", QByteArray::fromHex("FFFFFF"));
  // A blank card under the factory code gets the configured one.
  auto card = TSimulatedCard::BlankContact();
  SimulatedCardReader().PutCard(card);
  {
    TICardReader r;
    ASSERT_TRUE(r.CheckCard());
    EXPECT_TRUE(Has(r, Q("自动修改旧密码 ok")));
    EXPECT_EQ(card->SecurityCode, QByteArray::fromHex("123456"));
    EXPECT_EQ(r.Info().last(), Q("错误计数 ok，count=3"));
    ASSERT_TRUE(r.WriteAsciiData(Q("4442000001")));
    QString number;
    ASSERT_TRUE(r.ReadAsciiData(number));
    EXPECT_EQ(number, Q("4442000001"));
  }
  // Wrong codes count down, a right one resets, 0 locks.
  card->SecurityCode = QByteArray::fromHex("999999");
  card->ErrorCounter = 3;
  {
    TICardReader r;
    EXPECT_FALSE(r.CheckCard());
    // One check presents two codes, 3 - 2 = 1, which leaves a single try before the lock.
    EXPECT_EQ(card->ErrorCounter, 1);  // the key and the old key
    EXPECT_EQ(r.Info().last(), Q("错误计数 ok，count=1"));
  }
  // The card now has the configured code while its counter is still 1, so the 3 expected below
  // comes from the successful check.
  card->SecurityCode = QByteArray::fromHex("123456");
  {
    TICardReader r;
    EXPECT_TRUE(r.CheckCard());
    EXPECT_EQ(card->ErrorCounter, 3);
  }
  // The code still matches the settings, so the refusal comes from the counter alone.
  card->ErrorCounter = 0;
  {
    TICardReader r;
    EXPECT_FALSE(r.CheckCard());
    EXPECT_TRUE(Has(r, Q("效验密码 error")));
    EXPECT_FALSE(r.WriteAsciiData(Q("1")));
  }
}

TEST_F(CardReader, MagneticKinds) {
  Set("Key", "4");
  Set("IDLength", "8");
  {
    // No card in the printer: nothing written, and the write says so.
    TICardReader r;
    EXPECT_FALSE(r.WriteAsciiData(Q("123")));
    EXPECT_EQ(r.Info().last(), Q("没有被处理的卡，机器状态代码：34"));
    QString number;
    EXPECT_FALSE(r.ReadAsciiData(number));
    EXPECT_EQ(r.Info().last(), Q("没有被处理的卡 状态码:34"));
  }
  auto card = TSimulatedCard::BlankMagnetic();
  SimulatedCardReader().PutCard(card);
  {
    TICardReader r;
    ASSERT_TRUE(r.WriteAsciiData(Q("123")));
    EXPECT_EQ(card->Tracks[1], QByteArray("123     "));  // track index 1, padded to IDLength
    QString number;
    ASSERT_TRUE(r.ReadAsciiData(number));
    // This kind returns the filling spaces with the number, three characters and five spaces; kind
    // 6 below returns the number without any.
    EXPECT_EQ(number, Q("123     "));
  }
  // The three helpers are plain functions and need no reader or card; they turn the setting's
  // texts into one command byte.
  EXPECT_EQ(TCP300ReadMode(Q("无卡则立即返回"), Q("2")), 0x26);
  EXPECT_EQ(TCP300ReadMode(Q("读磁条缓冲区"), Q("3")), 0x2B);
  EXPECT_EQ(TCP300DataFormat(Q("ISO"), Q("3")), 0x3D);
  EXPECT_EQ(TCP300DataFormat(Q("JIS-2"), Q("2")), 0x39);
  EXPECT_EQ(TCP300WriteMode(Q("无卡则立即返回")), 0x32);

  Set("Key", "6");
  // A port that is not a number: the trace below shows that port 3 is opened instead.
  Set("Com", "x");
  SimulatedCardReader().Trace.clear();
  {
    TICardReader r;
    ASSERT_TRUE(r.WriteAsciiData(Q(" 777 ")));
    // The same card still held the padded number of kind 4; the new one replaces the whole track,
    // with the spaces around it taken off.
    EXPECT_EQ(card->Tracks[1], QByteArray("777"));
    EXPECT_TRUE(SimulatedCardReader().Trace.contains(Q("Open(3)")));
    QString number;
    ASSERT_TRUE(r.ReadAsciiData(number));
    EXPECT_EQ(number, Q("777"));
    // Takes the card away while the reader stays open, so the failure is that of the write and not
    // of the opening.
    SimulatedCardReader().PutCard(nullptr);
    EXPECT_FALSE(r.WriteAsciiData(Q("1")));
  }
}

TEST_F(CardReader, SettingsDefaultsAndOpening) {
  // Nothing but "Simulated" is in the ini file at this point, so every value is the one Load()
  // falls back to.
  const TICardSettings s = TICardSettings::Load();
  EXPECT_EQ(s.Com, Q("0"));
  EXPECT_EQ(s.Baud, Q("9600"));
  EXPECT_EQ(s.Key, 0);
  EXPECT_EQ(s.Password, Q("FFFFFFFFFFFF"));
  EXPECT_EQ(s.OldPassword, Q("FFFFFFFFFFFF"));
  EXPECT_EQ(s.Offset, Q("32"));
  EXPECT_EQ(s.IDLength, Q("20"));
  EXPECT_EQ(s.CodeNumIndex, 1);
  EXPECT_EQ(s.AssistCodeNumIndex, 2);
  EXPECT_EQ(s.DataType, Q("Reverse7"));
  EXPECT_EQ(s.ReadAndWriteType, Q("无卡则等待插卡"));
  EXPECT_EQ(s.Block2Offset, Q("672"));
  EXPECT_EQ(s.ViewCardPrinterName, Q("Star TCP400 Printer"));
  EXPECT_EQ(s.ViewCardMemberName, Q("发卡"));
  EXPECT_EQ(ICardReaderKindTexts().size(), 7);
  // The installation's default key is a setting.
  Set("DefaultKey", "A0A1A2A3A4A5");
  // DefaultKey is read as plain text and takes the place of a Password that is not set.
  EXPECT_EQ(TICardSettings::Load().Password, Q("A0A1A2A3A4A5"));
  // The D3-U opens on USB whatever the port and rate.
  Set("Key", "5");
  Set("Com", "7");
  // No Password is configured, so the check below passes only if the reader uses DefaultKey.
  PutMifare(QByteArray::fromHex("A0A1A2A3A4A5"));
  {
    TICardReader r;
    // The constructor already opens the device, before any card is asked for.
    EXPECT_TRUE(SimulatedCardReader().Trace.contains(Q("dc_init(100,115200)")));
    EXPECT_EQ(CurrentICardReader(), &r);
    EXPECT_TRUE(r.CheckCard());
  }
  // Leaving the scope destroyed the reader, which closed the device and took itself back as the
  // current one, so no pointer to a dead object remains.
  EXPECT_EQ(CurrentICardReader(), nullptr);
  EXPECT_EQ(SimulatedCardReader().Trace.last(), Q("dc_exit(3)"));
  // Without an instance, ejecting with kind 0 does nothing.
  Set("Key", "0");
  SimulatedCardReader().Trace.clear();
  EjectViewCard();
  EXPECT_TRUE(SimulatedCardReader().Trace.isEmpty());
}

TEST_F(CardReader, MissingLibraryIsReported) {
  Set("Simulated", "0");
  Set("Key", "1");
  PutMifare();
  TICardReader r;
  // The whole list is compared: the missing library is reported on construction, and by this line
  // alone.
  EXPECT_EQ(r.Info(), QStringList{Q("DLL文件:[MasterRD.dll]不存在")});
  EXPECT_FALSE(r.CheckCard());
  QString text;
  EXPECT_FALSE(r.ReadAsciiData(text));
  EXPECT_FALSE(r.WriteAsciiData(Q("1")));
  EXPECT_FALSE(r.ReadEncryptAsciiData(text, Q("k")));
  // A card lay in the simulated reader all the time; the empty trace shows that no call fell back
  // to it.
  EXPECT_TRUE(SimulatedCardReader().Trace.isEmpty());
}

// ---- the enciphered content ----

QString ContentOf(int aBytes) {
  // Builds a content that joins to exactly aBytes characters. It is joined once to measure the
  // rest, then field 1 is filled with as many characters as are lacking.
  QStringList l = TICardContent::NumberOnly(Q("M1"));
  l << Q("0");
  QString c = TICardContent::Join(l);
  l[1] = QString(aBytes - int(c.size()), u'x');
  return TICardContent::Join(l);
}

TEST_F(CardReader, ContentLayoutAndLengthRecord) {
  struct Case {
    int bytes;
    std::vector<int> blocks;
  };
  // The cipher works in steps of eight bytes: 85 become 88, which need six blocks of 16, and 112
  // fill exactly seven. Blocks 7 and 11 are passed over because they are sector trailers.
  const Case cases[] = {{85, {4, 5, 6, 8, 9, 10}}, {112, {4, 5, 6, 8, 9, 10, 12}}};
  for (int kind : MifareKinds) {
    Set("Key", QString::number(kind));
    for (const Case& c : cases) {
      SCOPED_TRACE(kind * 1000 + c.bytes);
      auto card = PutMifare();
      EXPECT_EQ(TICardContent::ContentBlocks(c.bytes), c.blocks);
      const QString content = ContentOf(c.bytes);
      ASSERT_EQ(content.size(), c.bytes);
      TICardReader r;
      ASSERT_TRUE(r.WriteEncryptAsciiData(content, Q("k3y"))) << r.Info().join(u'|').toStdString();
      // The record is a fixed "1" and the length in three digits, "1085" for 85, with zero bytes
      // to the end of the block.
      EXPECT_EQ(
          card->Block(1),
          QByteArray("1").append(QByteArray::number(c.bytes).rightJustified(3, '0')).leftJustified(16, '\0'));
      EXPECT_NE(card->Block(c.blocks.back()), QByteArray(16, '\0'));
      // The next data block must be untouched. After block 10 that is 10 + 1 + 1 = 12, since 11 is
      // a trailer; after block 12 it is 13.
      EXPECT_EQ(card->Block(c.blocks.back() + 1 + (c.blocks.back() % 4 == 2)), QByteArray(16, '\0'));
      QString back;
      ASSERT_TRUE(r.ReadEncryptAsciiData(back, Q("k3y")));
      EXPECT_EQ(back, content);
      EXPECT_TRUE(Has(r, Q("data:") + content));
    }
  }
  // The contact card: length record at 28, the cipher from 32.
  Set("Key", "0");
  // This is the code a blank contact card has, so it opens without a change of code.
  SetKey("Password", QByteArray::fromHex("FFFFFF"));
  auto contact = TSimulatedCard::BlankContact();
  SimulatedCardReader().PutCard(contact);
  TICardReader r;
  const QString content = ContentOf(85);
  ASSERT_TRUE(r.WriteEncryptAsciiData(content, Q("k3y")));
  EXPECT_EQ(contact->Memory.mid(28, 4), QByteArray("1085"));
  // The 88 cipher bytes take 32 to 119; byte 120 still has the blank card's value, so nothing was
  // written past the end.
  EXPECT_EQ(contact->Memory.at(32 + 88), char(0xFF));
  QString back;
  ASSERT_TRUE(r.ReadEncryptAsciiData(back, Q("k3y")));
  EXPECT_EQ(back, content);
}

TEST_F(CardReader, ContentEdgeCases) {
  Set("Key", "3");
  // No length record: the non-digits count as "1", length 111.
  EXPECT_EQ(TICardContent::ReadLengthRecord(QByteArray(4, '\0')), 111);
  // A non-digit spoils only its own place: "1x85" counts as 1185, which gives a length of 185.
  EXPECT_EQ(TICardContent::ReadLengthRecord(QByteArray("1x85")), 1185 - 1000);
  auto card = PutMifare();
  {
    TICardReader r;
    QString back;
    SimulatedCardReader().Trace.clear();
    // A card without any content still reads with success, so the result says nothing about
    // whether the text makes sense.
    EXPECT_TRUE(r.ReadEncryptAsciiData(back, Q("k3y")));
    // 111 bytes: seven blocks, the last block 12.
    const QStringList& t = SimulatedCardReader().Trace;
    EXPECT_TRUE(t.contains(Q("rf_read(12)")));
    EXPECT_FALSE(t.contains(Q("rf_read(13)")));
    // 111 rounded up to the next multiple of eight.
    EXPECT_TRUE(t.contains(Q("ic_decrypt(112)")));
  }
  // A wrong content key deciphers into an unreadable text.
  const QString content = ContentOf(85);
  {
    TICardReader r;
    ASSERT_TRUE(r.WriteEncryptAsciiData(content, Q("new")));
    QString back;
    // The read has no means of noticing a wrong key and returns true; a caller has to put the text
    // through IsReadable().
    ASSERT_TRUE(r.ReadEncryptAsciiData(back, Q("old")));
    EXPECT_FALSE(TICardContent::IsReadable(TICardContent::Split(back)));
  }
  // Too long a content or key is refused with the card untouched.
  const QByteArray before = card->Memory;
  SimulatedCardReader().Trace.clear();
  {
    TICardReader r;
    // Cleared again because constructing the reader leaves its own opening calls in the trace.
    SimulatedCardReader().Trace.clear();
    EXPECT_FALSE(r.WriteEncryptAsciiData(ContentOf(225), Q("k")));
    EXPECT_FALSE(r.WriteEncryptAsciiData(content, Q("123456789")));
    EXPECT_TRUE(SimulatedCardReader().Trace.isEmpty());
    // Exactly at both limits, 224 bytes (14 blocks) and eight key characters; one more of either
    // was refused above.
    EXPECT_TRUE(r.WriteEncryptAsciiData(ContentOf(224), Q("12345678")));
  }
  EXPECT_NE(card->Memory, before);
  // Card-number-only: the plain number in 18 default lines, nothing deciphered.
  Set("IsOnlySaveID", "1");
  {
    TICardReader r;
    ASSERT_TRUE(r.WriteAsciiData(Q("M77")));
    SimulatedCardReader().Trace.clear();
    QString back;
    ASSERT_TRUE(r.ReadEncryptAsciiData(back, Q("k")));
    const QStringList l = TICardContent::Split(back);
    ASSERT_EQ(l.size(), 18);
    EXPECT_EQ(l[0], Q("M77"));
    // The places that the member record fills with its rebates; without a record each is 100.
    for (int i : {3, 4, 5, 11, 12, 13, 14}) EXPECT_EQ(l[i], Q("100"));
    EXPECT_EQ(l[6], Q("0"));
    EXPECT_TRUE(l[1].isEmpty() && l[17].isEmpty());
    // Block 1 holds the length record. The closing bracket matters, as "read(12)" must not match.
    EXPECT_FALSE(SimulatedCardReader().Trace.join(u' ').contains(Q("read(1)")));
  }
  // Visual cards keep no content.
  Set("IsOnlySaveID", "0");
  Set("Key", "4");
  TICardReader r;
  // Success here does not mean that anything was kept: the read below succeeds too and returns an
  // empty text.
  EXPECT_TRUE(r.WriteEncryptAsciiData(content, Q("k")));
  QString back;
  EXPECT_TRUE(r.ReadEncryptAsciiData(back, Q("k")));
  EXPECT_TRUE(back.isEmpty());
}

TEST(CardContent, Completion) {
  QStringList ten;
  for (int i = 0; i < 10; ++i) ten << QString::number(i);
  QStringList l = ten;
  EXPECT_TRUE(TICardContent::Complete(l));
  ASSERT_EQ(l.size(), 19);
  EXPECT_EQ(l.mid(10),
            (QStringList{Q(""), Q("100"), Q("100"), Q("100"), Q("100"), Q(""), Q(""), Q("0"), Q("0")}));
  // With 18 fields only the last one is lacking, so both lists end up equal.
  QStringList eighteen = l.mid(0, 18);
  EXPECT_TRUE(TICardContent::Complete(eighteen));
  EXPECT_EQ(eighteen, l);
  // The result tells whether fields were added; a list that already has 19 is left as it is.
  EXPECT_FALSE(TICardContent::Complete(l));
  EXPECT_EQ(l.size(), 19);
  QStringList nine = ten.mid(0, 9);
  EXPECT_FALSE(TICardContent::IsReadable(nine));
  EXPECT_EQ(TICardContent::LengthRecord(85), QByteArray("1085"));
  // Short keys are filled with zero bytes to the eight the cipher takes: "ab" gets six.
  EXPECT_EQ(TICardContent::CipherKey(Q("ab")), QByteArray("ab").leftJustified(8, '\0'));
}

TEST_F(CardReader, SerialNumberAndCardFiles) {
  Set("Key", "1");
  PutMifare();
  {
    TICardReader r;
    // The serial number is shown in hexadecimal and without leading zeros, as the 7 of the second
    // card shows.
    EXPECT_EQ(r.ShowCardSNR(), Q("11223344"));
    EXPECT_TRUE(Has(r, Q("序列号为:11223344")));
  }
  Set("Key", "3");
  // A card kept in a file is written back after every change.
  auto card = TSimulatedCard::BlankMifare(7);
  card->FileName = FDir.filePath(Q("card1.card"));
  ASSERT_TRUE(card->Save());
  ASSERT_TRUE(SimulatedCardReader().PutCardFile(card->FileName));
  {
    TICardReader r;
    EXPECT_EQ(r.ShowCardSNR(), Q("7"));
    ASSERT_TRUE(r.WriteAsciiData(Q("F1")));
  }
  // Loaded from the file again, so the check sees what was saved and not an object in memory.
  auto back = TSimulatedCard::Load(card->FileName);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Block(2).left(2), QByteArray("F1"));
  SimulatedCardReader().PutCard(nullptr);
  TICardReader r;
  EXPECT_FALSE(r.CheckCard());
  EXPECT_FALSE(SimulatedCardReader().PutCardFile(FDir.filePath(Q("none.card"))));
}

}  // namespace
