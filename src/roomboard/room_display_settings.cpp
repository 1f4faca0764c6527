#include "roomboard/room_display_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "platform/ini_file.h"

namespace {

QFont DisplayPixelFont(const QString& aFamily, int aPixels, bool aBold) {
  QFont f(aFamily);
  f.setPixelSize(aPixels);
  f.setBold(aBold);
  return f;
}

}  // namespace

const QStringList& RoomDisplayTileParts() {
  static const QStringList parts{QStringLiteral("Free"),     QStringLiteral("CheckIn"), QStringLiteral("Do"),
                                 QStringLiteral("Select"),   QStringLiteral("Checkout"), QStringLiteral("Finish")};
  return parts;
}

const QStringList& RoomDisplayTextElements() {
  static const QStringList elements{QStringLiteral("RoomID"), QStringLiteral("Amount"), QStringLiteral("State"),
                                    QStringLiteral("Awoke"), QStringLiteral("Join")};
  return elements;
}

QString RoomDisplayTextName(const QString& aPart, const QString& aElement) {
  if (aPart == u"Finish" && aElement == u"Join") return QStringLiteral("lblFinishInJoin");
  return QStringLiteral("lbl") + aPart + aElement;
}

const QStringList& RoomDisplaySwitchNames() {
  static const QStringList names{QStringLiteral("cbRefresh"),         QStringLiteral("chkRoomCall"),
                                 QStringLiteral("cbIsShowRoomType"),  QStringLiteral("chkShowWaitNamedID"),
                                 QStringLiteral("chkVancacy"),        QStringLiteral("cbShowPrepayState"),
                                 QStringLiteral("chkStateHintForm"),  QStringLiteral("cbOpenBroadCast")};
  return names;
}

QString RoomDisplaySettingsFile() {
  return QDir(WexoAppPath()).filePath(QStringLiteral("GridIni/RoomStateFrom.Ini"));
}

TRoomDisplaySettings DefaultRoomDisplaySettings() {
  // The six sample tiles: state word, background, state word's colour.
  const struct {
    const char* Part;
    const char16_t* State;
    QColor Background;
    QColor StateColor;
  } samples[] = {
      {"Free", u"空闲", QColor(255, 255, 255), QColor(128, 128, 128)},
      {"CheckIn", u"使用中", QColor(0, 128, 64), QColor(0, 255, 0)},
      {"Do", u"未点单", QColor(158, 39, 33), QColor(255, 255, 255)},
      {"Select", u"使用中", QColor(192, 192, 192), QColor(0, 255, 255)},
      {"Checkout", u"已结账", QColor(0, 128, 128), QColor(128, 0, 0)},
      {"Finish", u"已完成", QColor(128, 128, 0), QColor(0, 0, 255)},
  };
  TRoomDisplaySettings s;
  for (const QString& name : RoomDisplaySwitchNames()) s.Switches.insert(name, name == u"cbRefresh");
  s.RefreshSeconds = QStringLiteral("30");
  for (const auto& t : samples) {
    const QString part = QString::fromLatin1(t.Part);
    s.Colors.insert(QStringLiteral("shp") + part, t.Background);
    const QColor plain = part == u"Free" ? QColor(128, 128, 128) : QColor(255, 255, 255);
    const auto text = [&](const char* aElement, const QString& aCaption, const QFont& aFont, const QColor& aColor) {
      s.Texts.insert(RoomDisplayTextName(part, QString::fromLatin1(aElement)), {aFont, aColor, aCaption});
    };
    text("RoomID", QStringLiteral("8888"), DisplayPixelFont(QStringLiteral("Arial"), 24, true), plain);
    text("Amount", QStringLiteral("1/2"), DisplayPixelFont(QStringLiteral("Arial"), 13, false), plain);
    text("State", QString::fromUtf16(t.State), DisplayPixelFont(QStringLiteral("LiSu"), 19, true), t.StateColor);
    text("Join", QStringLiteral("1"), DisplayPixelFont(QStringLiteral("Arial"), 19, false), QColor(0, 0, 255));
    text("Awoke", QStringLiteral("5"), DisplayPixelFont(QStringLiteral("Arial"), 19, false), QColor(255, 255, 0));
  }
  s.Texts.insert(QStringLiteral("lblNamedWorkerID"),
                 {DisplayPixelFont(QStringLiteral("SimSun"), 11, true), QColor(128, 0, 128), QStringLiteral(u"点钟员工")});
  s.Colors.insert(QStringLiteral("lblRoomcallColor1"), QColor(255, 128, 64));
  s.Colors.insert(QStringLiteral("lblRoomcallColor2"), QColor(255, 0, 255));
  s.Colors.insert(QStringLiteral("shpRoomStatePlus"), QColor(255, 215, 0));
  return s;
}

TRoomDisplaySettings ReadRoomDisplaySettings(const TRoomDisplaySettings& aBase) {
  TRoomDisplaySettings s = aBase;
  const QString file = RoomDisplaySettingsFile();
  if (!QFile::exists(file)) return s;
  const TIniFile ini(file);
  for (auto it = s.Switches.begin(); it != s.Switches.end(); ++it)
    it.value() = ini.ReadBool(it.key(), QStringLiteral("Checked"), it.value());
  s.RefreshSeconds = ini.ReadString(QStringLiteral("edtSecond"), QStringLiteral("Text"), s.RefreshSeconds);
  for (auto it = s.Colors.begin(); it != s.Colors.end(); ++it) {
    const QColor c(ini.ReadString(it.key(), QStringLiteral("Color"), it.value().name()));
    if (c.isValid()) it.value() = c;
  }
  for (auto it = s.Texts.begin(); it != s.Texts.end(); ++it) {
    TRoomDisplayText& t = it.value();
    QFont& f = t.Font;
    f.setFamily(ini.ReadString(it.key(), QStringLiteral("FontName"), f.family()));
    f.setPixelSize(std::max(1, ini.ReadInteger(it.key(), QStringLiteral("FontHeight"), f.pixelSize())));
    f.setBold(ini.ReadBool(it.key(), QStringLiteral("FontBold"), f.bold()));
    f.setItalic(ini.ReadBool(it.key(), QStringLiteral("FontItalic"), f.italic()));
    const QColor c(ini.ReadString(it.key(), QStringLiteral("FontColor"), t.Color.name()));
    if (c.isValid()) t.Color = c;
    if (it.key().endsWith(QStringLiteral("State")))
      t.Caption = ini.ReadString(it.key(), QStringLiteral("Caption"), t.Caption);
  }
  s.TileWidth = ini.ReadInteger(QStringLiteral("pnlFree"), QStringLiteral("Width"), s.TileWidth);
  s.TileHeight = ini.ReadInteger(QStringLiteral("pnlFree"), QStringLiteral("Height"), s.TileHeight);
  return s;
}

void WriteRoomDisplaySettings(const TRoomDisplaySettings& aSettings) {
  const QString file = RoomDisplaySettingsFile();
  QDir().mkpath(QFileInfo(file).absolutePath());
  TIniWriteBatch ini(file);
  for (const QString& name : RoomDisplaySwitchNames())
    ini.WriteBool(name, QStringLiteral("Checked"), aSettings.Switch(name));
  ini.WriteString(QStringLiteral("edtSecond"), QStringLiteral("Text"), aSettings.RefreshSeconds);
  for (auto it = aSettings.Colors.cbegin(); it != aSettings.Colors.cend(); ++it)
    ini.WriteString(it.key(), QStringLiteral("Color"), it.value().name());
  for (auto it = aSettings.Texts.cbegin(); it != aSettings.Texts.cend(); ++it) {
    const QFont& f = it.value().Font;
    ini.WriteString(it.key(), QStringLiteral("FontName"), f.family());
    ini.WriteInteger(it.key(), QStringLiteral("FontHeight"), f.pixelSize());
    ini.WriteBool(it.key(), QStringLiteral("FontBold"), f.bold());
    ini.WriteBool(it.key(), QStringLiteral("FontItalic"), f.italic());
    ini.WriteString(it.key(), QStringLiteral("FontColor"), it.value().Color.name());
    if (it.key().endsWith(QStringLiteral("State")))
      ini.WriteString(it.key(), QStringLiteral("Caption"), it.value().Caption);
  }
  ini.WriteInteger(QStringLiteral("pnlFree"), QStringLiteral("Width"), aSettings.TileWidth);
  ini.WriteInteger(QStringLiteral("pnlFree"), QStringLiteral("Height"), aSettings.TileHeight);
  ini.Commit();
}

TRoomDisplaySettings CurrentRoomDisplaySettings(QWidget* aOwner) {
  if (const TRoomDisplaySetup* setup = FindService<TRoomDisplaySetup>(); setup && setup->Current)
    return setup->Current(aOwner);
  return ReadRoomDisplaySettings(DefaultRoomDisplaySettings());
}
