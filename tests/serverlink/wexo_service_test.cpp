// The envelope codec and the shared text utilities.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "foundation/app_path.h"
#include "platform/ini_file.h"
#include "serverlink/notice_bus.h"
#include "serverlink/speak_option.h"
#include "serverlink/wexo_service.h"

namespace {
// The child element names of the root, in order, with their texts.
QList<QPair<QString, QString>> Children(const QString& xml) {
  QList<QPair<QString, QString>> out;
  QXmlStreamReader r(xml);
  // The first call enters the root whatever its name is. Each later call stops at the next child,
  // and readElementText then consumes that child through its end tag, so the loop ends at the
  // root's own end tag.
  r.readNextStartElement();
  while (r.readNextStartElement()) {
    const QString name = r.name().toString();
    out.append({name, r.readElementText()});
  }
  // Malformed XML also ends the loop above, so without this check a cut-off envelope would look
  // like a short but valid list. A child holding further elements is reported here too, since
  // readElementText accepts text alone.
  EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
  return out;
}

// The text goes in unescaped, so pass nothing containing markup characters unless broken XML is
// wanted. Both arguments are filled in one step, so a "%1" inside the text stays as it is.
QString Elem(const QString& name, const QString& text) {
  return QStringLiteral("<%1>%2</%1>").arg(name, text);
}
}  // namespace

TEST(WexoEnvelope, WritesTheTenElementsInOrderWithAFreshGuid) {
  TWexoServiceData data;
  data.Command = TWexoServiceCommand::WexoServiceCommandSmartRemindData;
  data.Guid = QUuid::createUuid();
  // Time and Ip are filled on purpose: neither appears in the list of names below, which shows
  // that the writer leaves them out even when they hold values.
  data.Time = TDateTime::EncodeTime(10, 0, 0);
  data.Ip = QStringLiteral("1.2.3.4");
  const QString a = TWexoService::EncWexoServiceData(data);
  const QString b = TWexoService::EncWexoServiceData(data);
  EXPECT_TRUE(a.startsWith(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><WexoServiceData>"));
  const auto ca = Children(a), cb = Children(b);
  QStringList names;
  for (const auto& c : ca) names << c.first;
  // Comparing the whole list fixes the order and the count together, so an added, dropped or moved
  // element fails here before the checks by index are reached.
  EXPECT_EQ(names, (QStringList{"Command", "Content", "Source", "Guid", "Computer", "Printer", "SoundDevice",
                                "PlaySyc", "PlayType", "IsNewInterface"}));
  // The command travels as its decimal number, so the numbers of the enum are part of the wire
  // format and cannot be reordered freely.
  EXPECT_EQ(ca[0].second, u"17");
  EXPECT_EQ(ca[1].second, QString());
  EXPECT_EQ(ca[2].second, u"0");
  // False is written as 0. Its counterpart is -1, not 1, as the round trip test shows.
  EXPECT_EQ(ca[9].second, u"0");
  const QRegularExpression guid(
      QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
  EXPECT_TRUE(guid.match(ca[3].second).hasMatch()) << ca[3].second.toStdString();
  // The Guid of the record is ignored on writing. The comparison uses the same upper-case form
  // with braces, so a difference in letter case alone cannot make it pass.
  EXPECT_NE(ca[3].second, data.Guid.toString(QUuid::WithBraces).toUpper());
  // Two envelopes of one record differ only in the Guid.
  for (int i = 0; i < ca.size(); ++i)
    if (i != 3) {
      EXPECT_EQ(ca[i], cb[i]);
    }
  EXPECT_NE(ca[3].second, cb[3].second);
}

TEST(WexoEnvelope, RoundTripsEveryWrittenField) {
  TWexoServiceData data;
  data.Command = TWexoServiceCommand::WexoServiceCommandMainPromData;
  // The content is markup itself and also carries an ampersand, quotes, a line break and Chinese
  // text. Any step that skipped the encoding would break the envelope or change the text.
  data.Content = QStringLiteral("<MainPromData>结账通知 & \"引号\"</MainPromData>\r\n第二行");
  data.Source = TProjectType::WexoHttpService;
  data.Computer = QStringLiteral("前台电脑");
  data.Printer = QStringLiteral("厨房<打印机>");
  data.SoundDevice = QStringLiteral("音箱&1");
  // The two number fields take the opposite ends of the 32-bit range, so a narrower type or a lost
  // sign on either side of the codec would show.
  data.PlaySyc = INT32_MAX;
  data.PlayType = INT32_MIN;
  data.IsNewInterface = true;
  const QString xml = TWexoService::EncWexoServiceData(data);
  // The link sends each message as one line ended by CR LF, so a raw line break inside an envelope
  // would cut it in two for the receiver.
  EXPECT_FALSE(xml.contains(u'\r') || xml.contains(u'\n'));  // Base64 in one run
  EXPECT_TRUE(xml.contains(u"<IsNewInterface>-1</IsNewInterface>"));
  const TWexoServiceData back = TWexoService::DecWexoServiceData(xml);
  EXPECT_EQ(back.Command, data.Command);
  EXPECT_EQ(back.Content, data.Content);
  EXPECT_EQ(back.Source, data.Source);
  EXPECT_EQ(back.Computer, data.Computer);
  EXPECT_EQ(back.Printer, data.Printer);
  EXPECT_EQ(back.SoundDevice, data.SoundDevice);
  EXPECT_EQ(back.PlaySyc, INT32_MAX);
  EXPECT_EQ(back.PlayType, INT32_MIN);
  EXPECT_TRUE(back.IsNewInterface);
  // No Guid was set in this test; the one read back was made by the writer.
  EXPECT_FALSE(back.Guid.isNull());
}

TEST(WexoEnvelope, ReadsAnyRootChildByChildAndTheReadOnlyFields) {
  // The root is not the usual one, and "Unknown" must be skipped without an error. The last child,
  // "command" with 3, must not replace the 9 of "Command", because element names are matched with
  // regard to letter case.
  const QString xml = QStringLiteral("<Other>") + Elem("Command", "9") + Elem("Unknown", "x") +
                      Elem("Ip", "192.168.1.9") + Elem("Edition", "8.1") + Elem("Time", "13:45:10") +
                      Elem("Printer", "A") + Elem("Printer", "B") + Elem("command", "3") +
                      QStringLiteral("</Other>");
  const TWexoServiceData d = TWexoService::DecWexoServiceData(xml);
  EXPECT_EQ(d.Command, TWexoServiceCommand::WexoServiceCommandTTSData);
  EXPECT_EQ(d.Ip, u"192.168.1.9");
  EXPECT_EQ(d.Edition, u"8.1");
  EXPECT_EQ(d.Time.toTimeString(), u"13:45:10");
  EXPECT_EQ(d.Printer, u"B");  // a later element overwrites
  EXPECT_FALSE(d.IsNewInterface);
  // Elements missing from the text leave their fields empty or false; the reader does not demand
  // the full set of ten.
  EXPECT_EQ(d.Content, QString());
}

TEST(WexoEnvelope, BooleanGuidAndNumberTexts) {
  struct Case {
    const char* text;
    bool value;
  };
  for (const Case& c : {Case{"-1", true}, Case{"1", true}, Case{"true", true}, Case{"True", true},
                        Case{"0", false}, Case{"false", false}}) {
    // Reading is wider than writing: the writer produces 0 and -1, but 1 and the words true and
    // false are understood as well, with "True" showing that capitals are accepted.
    const auto d = TWexoService::DecWexoServiceData("<W>" + Elem("IsNewInterface", c.text) + "</W>");
    EXPECT_EQ(d.IsNewInterface, c.value) << c.text;
  }
  const QUuid g = QUuid::createUuid();
  const QString braces = g.toString(QUuid::WithBraces).toUpper();
  EXPECT_EQ(TWexoService::DecWexoServiceData("<W>" + Elem("Guid", braces) + "</W>").Guid, g);
  // The form with braces has 38 characters, so mid(1, 36) is the same Guid without them. Braces
  // are required, and a Guid that cannot be read becomes null instead of raising an error, unlike
  // the numbers below.
  EXPECT_TRUE(
      TWexoService::DecWexoServiceData("<W>" + Elem("Guid", braces.mid(1, 36)) + "</W>").Guid.isNull());
  EXPECT_TRUE(TWexoService::DecWexoServiceData("<W>" + Elem("Guid", "{zz}") + "</W>").Guid.isNull());
  // A code outside the table keeps its number.
  EXPECT_EQ(int(TWexoService::DecWexoServiceData("<W>" + Elem("Command", "265") + "</W>").Command), 265);
  for (const char* bad :
       {"<W><Command>nine</Command></W>", "<W><Source></Source></W>", "<W><PlaySyc>1.5</PlaySyc></W>",
        "<W><IsNewInterface>yes</IsNewInterface></W>", "<W><Time>25:99</Time></W>"})
    EXPECT_THROW(TWexoService::DecWexoServiceData(bad), EConvertError) << bad;
  // Two error types are kept apart: EConvertError for well-formed XML with an unusable value,
  // EXmlParseError for text that is not XML at all. The empty text belongs to the second kind.
  EXPECT_THROW(TWexoService::DecWexoServiceData("<W><Command>1</W>"), EXmlParseError);
  EXPECT_THROW(TWexoService::DecWexoServiceData(""), EXmlParseError);
}

TEST(WexoEnvelope, MessagesFillTheEnvelope) {
  // This global holds the kind of the running process. It is set before CreateServiceAnswer is
  // called below, so that the expected answer text does not depend on which test ran earlier.
  CurrentProjectType = TProjectType::MainEXE;
  TWexoServiceMessage m;
  m.Command = TWexoServiceCommand::WexoServiceCommandTeaPrint;
  m.Value = QStringLiteral("茶");
  m.Computer = QStringLiteral("PC1");
  m.Printer = QStringLiteral("P1");
  m.SoundDevice = QStringLiteral("S1");
  m.PlaySyc = 2;
  m.PlayType = 3;
  m.IsNewInterface = true;
  // The plain form takes over the value and the new-interface flag but leaves out the computer,
  // printer and play settings, although the message has them all filled.
  const TWexoServiceData plain = TWexoService::GetWexoServiceData(m);
  EXPECT_EQ(plain.Content, u"茶");
  EXPECT_TRUE(plain.IsNewInterface);
  EXPECT_TRUE(plain.Printer.isEmpty() && plain.Computer.isEmpty() && plain.PlaySyc == 0);
  const TWexoServiceData ex = TWexoService::GetWexoServiceDataEx(m);
  EXPECT_EQ(ex.Printer, u"P1");
  EXPECT_EQ(ex.PlayType, 3);
  TWexoServiceMessage back;
  // The reverse step fills a message from the extended record, so the fields that only the
  // extended form carries must come back unchanged.
  EXPECT_TRUE(TWexoService::DecWexoServiceMessageNewInterfaceFileds(ex, back));
  EXPECT_EQ(back.Value, m.Value);
  EXPECT_EQ(back.SoundDevice, m.SoundDevice);
  EXPECT_EQ(back.PlaySyc, 2);
  EXPECT_EQ(TWexoService::CreateServiceQuestion().Value, u"WHOISWEXO");
  EXPECT_EQ(TWexoService::CreateServiceAnswer().Value, u"MainExe");
  EXPECT_EQ(int(TWexoService::CreateServiceAnswer().Command), 11);
}

TEST(WexoUtilities, Base64OfUtf8) {
  // Two characters of three UTF-8 bytes each make 6 bytes, hence exactly 8 Base64 characters and
  // no padding.
  EXPECT_EQ(TWexoService::StrToBase64(QStringLiteral("岚舟")), u"5bKa6Iif");
  // The decoder must skip line breaks inside the text, so Base64 wrapped by another writer can
  // still be read.
  EXPECT_EQ(TWexoService::Base64ToStr(QStringLiteral("5bKa\r\n6Iif")), u"岚舟");
  // 200 characters are 600 bytes, or 800 in Base64, well past the length at which many encoders
  // start a new line.
  const QString long_(200, QChar(u'钟'));
  EXPECT_EQ(TWexoService::Base64ToStr(TWexoService::StrToBase64(long_)), long_);
  EXPECT_EQ(TWexoService::StrToBase64(QString()), QString());
}

TEST(WexoUtilities, TrimLineBreakAndXmlCheck) {
  EXPECT_EQ(TWexoService::StrTrimLineBreak(QStringLiteral("a\tb")), u"ab");
  // Characters 0, 10 and 13 go, while 14 and the space stay. Together with the tab above, this
  // puts the upper border of the removed range right after 13.
  EXPECT_EQ(TWexoService::StrTrimLineBreak(QString(QChar(0)) + "x\r\n" + QChar(13) + QChar(14) + " y"),
            QString("x") + QChar(14) + " y");
  EXPECT_TRUE(TWexoService::CheckStrIsXML(QStringLiteral("<a><b>中</b></a>")));
  EXPECT_TRUE(TWexoService::CheckStrIsXML(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>")));
  // The cases are: empty, plain text, an open element, a wrong end tag, two roots, and a
  // declaration with no root. Being free of syntax errors so far is not enough; one complete root
  // element is required.
  for (const char* bad : {"", "TestServer", "<a>", "<a></b>", "<a/><b/>", "<?xml version=\"1.0\"?>"})
    EXPECT_FALSE(TWexoService::CheckStrIsXML(QString::fromUtf8(bad))) << bad;
}

TEST(WexoUtilities, TwoDimensionalCodes) {
  const QString info = QStringLiteral("5,8,1");
  // The command is a readable attribute, while the information inside the element is Base64 and
  // has to be decoded by I2CodeToData.
  const QString code = QStringLiteral("<Wexo Command=\"SC\">") + TWexoService::StrToBase64(info) + "</Wexo>";
  const TI2CodeData d = TWexoService::I2CodeToData(code);
  EXPECT_EQ(d.Command, u"SC");
  EXPECT_EQ(d.Info, info);
  // The information is split at the commas by position: 5 is the consuming worker, 8 the worker,
  // and 1 switches the statistic flag on. RoomName has no part here and stays empty.
  const TSatisfyCard card = TWexoService::DecSatisfyCardBy2Code(d);
  EXPECT_EQ(card.ConsumeWorkerID, u"5");
  EXPECT_EQ(card.WorkerID, u"8");
  EXPECT_TRUE(card.IsStatisticCard);
  EXPECT_TRUE(card.RoomName.isEmpty());
  // The third part is compared as a whole: "10" begins with 1 but does not set the flag.
  EXPECT_FALSE(
      TWexoService::DecSatisfyCardBy2Code({QStringLiteral("SC"), QStringLiteral("5,8,10")}).IsStatisticCard);

  for (const char* bad : {"", "hello", "<Wexo Command=\"SC\">abc", "Wexo Command=\"SC\">abc</Wexo>",
                          "<Wexo Command=\"\">abc</Wexo>"}) {
    const TI2CodeData b = TWexoService::I2CodeToData(QString::fromUtf8(bad));
    // A bad code raises no error. The message takes the place of the command, so a caller has to
    // compare Command before using the result. The last case shows that an empty command counts as
    // bad even when the markup is complete.
    EXPECT_EQ(b.Command, u"非法二维码数据") << bad;
  }
  EXPECT_TRUE(TWexoService::I2CodeToData(QStringLiteral("x")).Info.isEmpty());
}

TEST(WexoUtilities, SmallHelpers) {
  EXPECT_TRUE(IsInCommaList(QStringLiteral("1,22,3"), QStringLiteral("22")));
  // Items are compared exactly and are not trimmed, so " 22" with its leading space is not "22".
  // The next case shows that part of a longer item is no match either.
  EXPECT_FALSE(IsInCommaList(QStringLiteral("1, 22,3"), QStringLiteral("22")));
  EXPECT_FALSE(IsInCommaList(QStringLiteral("1,223"), QStringLiteral("22")));
  // The result is the matching part, not the whole text, and it is empty when nothing matches.
  EXPECT_EQ(TWexoService::RegIsMatch(QStringLiteral("房间A305号"), QStringLiteral("\\d+")), u"305");
  EXPECT_EQ(TWexoService::RegIsMatch(QStringLiteral("abc"), QStringLiteral("\\d+")), QString());
  // Every occurrence of a placeholder is replaced, giving "88". The value put in for the room
  // looks like a placeholder itself, yet it must stay, so inserted text is not searched again for
  // names already handled.
  EXPECT_EQ(TWexoService::CompoundTTSString(QStringLiteral("[工号][工号]在[房间]"), {"[工号]", "[房间]"},
                                            {"8", "[工号]"}),
            u"88在[工号]");
  // 15 characters is the limit of a NetBIOS computer name.
  EXPECT_LE(TWexoService::ComputerName().size(), 15);

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QDir(dir.path()).mkpath("sub/deeper");
  // The files lie on three levels and one has no extension. ".txt" must find a.TXT and sub/b.txt,
  // so the search goes into subfolders and ignores letter case; ".*" must find "d" as well, giving
  // 4.
  for (const char* f : {"a.TXT", "sub/b.txt", "sub/deeper/c.wav", "d"}) {
    QFile file(dir.path() + "/" + f);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  EXPECT_EQ(TWexoService::FindFiles(dir.path(), ".txt").size(), 2);
  EXPECT_EQ(TWexoService::FindFiles(dir.path(), ".*").size(), 4);
  EXPECT_TRUE(TWexoService::FindFiles(dir.path() + "/missing", ".*").isEmpty());
}

TEST(WexoUtilities, SpeakOptionSwitchesComeFromSystemIni) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // ReadSpeakOption looks for System.ini under the application path, so the path is moved to the
  // temporary folder first. The end of the test sets it back to empty for the tests that follow.
  SetWexoAppPath(dir.path());
  TIniFile ini(dir.path() + "/System.ini");
  ini.WriteString("Speak", "MonitorDefault", "1");
  ini.WriteString("Speak", "Monitor2", "1");
  const TSpeakOption saved = SpeakOption;
  // Monitor1 is not in the ini file. Switching it on beforehand proves that a missing key sets the
  // switch to false rather than leaving the old value.
  SpeakOption.Monitor1 = true;
  TWexoService::ReadSpeakOption(TProjectType::MainEXE);
  EXPECT_TRUE(SpeakOption.MonitorDefault);
  EXPECT_FALSE(SpeakOption.Monitor1);
  EXPECT_TRUE(SpeakOption.Monitor2);

  // The switched-on screens that are open get the text; a blank one goes nowhere.
  QObject one, three, snap;
  QStringList got;
  // Screen numbers do not follow the digits in the switch names: Monitor1 is off at this point,
  // and still the screen registered as number 1 gets the text.
  TNoticeBus::Instance().RegisterMonitorScreen(
      1, &one, [&](const QByteArray& t) { got << "1:" + QString::fromLatin1(t); });
  TNoticeBus::Instance().RegisterMonitorScreen(
      3, &three, [&](const QByteArray& t) { got << "3:" + QString::fromLatin1(t); });
  TNoticeBus::Instance().RegisterSnapServer(
      &snap, [&](const QByteArray& t) { got << "s:" + QString::fromLatin1(t); });
  TWexoService::SendMsgToMonitor("  ");
  TWexoService::SendMsgToMonitor("hi");
  // One list for all receivers shows the order of delivery too: screens by number, then the snap
  // server. The blank text sent first left no entry at any of them.
  EXPECT_EQ(got, (QStringList{"1:hi", "3:hi", "s:hi"}));
  // SpeakOption is a global shared with the other tests, so the copy taken before the changes is
  // put back.
  SpeakOption = saved;
  SetWexoAppPath(QString());
}
