// The room boards' display settings ("房态样式设置"): tile colours, the
// fonts of each state's texts, the state words, the tile size and the
// switches. "GridIni\RoomStateFrom.Ini" keeps them, one section a control
// of the administration's editor (named as its controls). The board reads
// them from the editor when the administration has filled the slot below,
// else from the file.
#pragma once
#include <QColor>
#include <QFont>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

#include "foundation/service_slot.h"

class QWidget;

struct TRoomDisplayText {
  QFont Font;
  QColor Color;
  QString Caption;  // stored for the state texts (lblFreeState ...) only
};

struct TRoomDisplaySettings {
  // The switches by control name (cbRefresh, chkRoomCall, ...; RoomDisplaySwitchNames).
  QMap<QString, bool> Switches;
  QString RefreshSeconds;  // edtSecond
  // The nine colours: shpFree, shpCheckIn, shpDo, shpSelect, shpCheckout,
  // shpFinish, shpRoomStatePlus, lblRoomcallColor1, lblRoomcallColor2.
  QMap<QString, QColor> Colors;
  // The texts of the six sample tiles (lblFreeRoomID ... lblFinishInJoin)
  // and lblNamedWorkerID.
  QMap<QString, TRoomDisplayText> Texts;
  int TileWidth = 104;
  int TileHeight = 87;

  bool Switch(const QString& aName) const { return Switches.value(aName); }
  QColor Color(const QString& aName) const { return Colors.value(aName); }
  QString StateCaption(const QString& aName) const { return Texts.value(aName).Caption; }
};

// The sample tiles' name parts (Free, CheckIn, Do, Select, Checkout,
// Finish), the texts of a tile (RoomID, Amount, State, Awoke, Join) and the
// name of one text (lbl + part + element; the finished tile's Join is
// lblFinishInJoin).
const QStringList& RoomDisplayTileParts();
const QStringList& RoomDisplayTextElements();
QString RoomDisplayTextName(const QString& aPart, const QString& aElement);
// cbRefresh, chkRoomCall, cbIsShowRoomType, chkShowWaitNamedID, chkVancacy,
// cbShowPrepayState, chkStateHintForm, cbOpenBroadCast.
const QStringList& RoomDisplaySwitchNames();

QString RoomDisplaySettingsFile();  // "GridIni/RoomStateFrom.Ini" in the program folder
TRoomDisplaySettings DefaultRoomDisplaySettings();
// The stored settings, aBase's values for what the file does not hold.
TRoomDisplaySettings ReadRoomDisplaySettings(const TRoomDisplaySettings& aBase);
void WriteRoomDisplaySettings(const TRoomDisplaySettings& aSettings);
// The settings the boards show: the editor's when the slot is filled, else
// the stored ones.
TRoomDisplaySettings CurrentRoomDisplaySettings(QWidget* aOwner);

// The display settings' editor: Edit opens it modally over aOwner and
// answers true when 确定 stored its settings; Current answers the settings
// it holds (the editor is made with the stored ones first);
// SetStateHintShown switches "点击员工时显示上钟信息表格" and stores the settings.
struct TRoomDisplaySetup {
  std::function<bool(QWidget*)> Edit;
  std::function<TRoomDisplaySettings(QWidget*)> Current;
  std::function<void(QWidget*, bool)> SetStateHintShown;
};
WEXO_SERVICE_SLOT(TRoomDisplaySetup);
