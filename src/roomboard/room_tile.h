// What a room or hand-tag tile of the boards shows: its tile state (the
// stored state turned by the line counts), colour, state line, extra line,
// counters and marks. Computed from one row of the room snapshot or of the
// hand-tag list with the display settings; the tile widget only paints it.
#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <array>
#include <optional>

#include "platform/date_time.h"

class TClientDataSet;

enum class TTileKind { Room, HandBrand };

// The five font sets of the tile states.
enum class TTileFontSet { Free, CheckIn, Checkout, Do, Finish };

// A tile text's font with its colour.
struct TTileFont {
  QFont Font;
  QColor Color;
};
// The fonts of one tile state, one per element.
struct TTileFonts {
  TTileFont Number, Guest, State, Join, Counter;
};
// The fonts of the settings window's defaults.
TTileFonts DefaultTileFonts(TTileFontSet aSet);
TTileFont DefaultNamedFont();

// The display settings the tiles read (defaults of the settings window).
struct TTileSettings {
  int RoomWidth = 104, RoomHeight = 87;
  QColor RoomFreeColor = QColor(255, 255, 255);
  QColor RoomCheckInColor = QColor(0, 128, 64);
  QColor RoomCheckoutColor = QColor(0, 128, 128);
  QColor RoomDoColor = QColor(158, 39, 33);
  QColor RoomFinishColor = QColor(128, 128, 0);
  QColor RoomSelectColor = QColor(192, 192, 192);
  QColor RoomStatePlusColor = QColor(255, 215, 0);
  QColor RoomCallColor1 = QColor(255, 128, 64);
  QColor RoomCallColor2 = QColor(255, 0, 255);
  // The words of the state line (captions of the settings window).
  QString FreeCaption = QStringLiteral("空闲");
  QString CheckInCaption = QStringLiteral("使用中");
  QString CheckoutCaption = QStringLiteral("已结账");
  QString DoCaption = QStringLiteral("未点单");
  QString FinishCaption = QStringLiteral("已完成");
  bool ShowRoomType = false;    // 显示房间类型
  bool ShowVacancy = false;     // 显示缺技师
  bool ShowPrepayState = false; // 是否显示预付状态
  // The fonts of each tile state (by TTileFontSet) and of the named technicians.
  std::array<TTileFonts, 5> Fonts = {DefaultTileFonts(TTileFontSet::Free), DefaultTileFonts(TTileFontSet::CheckIn),
                                     DefaultTileFonts(TTileFontSet::Checkout), DefaultTileFonts(TTileFontSet::Do),
                                     DefaultTileFonts(TTileFontSet::Finish)};
  TTileFont NamedFont = DefaultNamedFont();
  const TTileFonts& FontsOf(TTileFontSet aSet) const { return Fonts[size_t(aSet)]; }
};

// The columns of a row that a tile reads (texts as stored).
struct TTileRow {
  QString ShowID, State, CheckIn, NoDoAmount, OverAmount, IsPriorCheckout, TeaBillStr, DepurateStr, StatePlus,
      JoinID, Amount, Remark, RoomTypeName, DestineInfo, IsRemindStop, IsAudioMuting, WaitNamedID, WorkerStr,
      WorkerVancacyStr, RoomAwokeTime, NoDoTime, EndDateTime, CheckoutMinutes, Vacancy, PrepayState, Awoke,
      Activated, ID;
};
// The current row of the room snapshot or of the hand-tag list.
TTileRow ReadTileRow(TTileKind aKind, const TClientDataSet* aDataSet);

// What else decides a tile's look.
struct TTileContext {
  bool FilterBoard = false;
  bool Selected = false;
  QString SelectJoinID;  // group of the tile pressed last
  bool CallBlink = false;
  QColor CallColor;
  std::optional<QString> CallText;  // the open call of a calling tile, blink paints
  TDateTime Now;
  std::optional<TDateTime> SnapshotTime;  // RoomSnapshotTime
  bool UseReceiveTime = false;            // IsUseRoomStateViewReceiveTime
  QString ElapsedText;                    // hand tags: time since opening
  bool Locked = false;                    // hand tag in cdsLockingHandBrand
  bool ActivateOn = false;                // EnableHandBrandActivate
};

struct TTileFace {
  QString State;  // the tile state
  TTileFontSet Fonts = TTileFontSet::Free;
  QColor Background;
  QString Number, Guests, RoomType, Extra, StateLine, Join, Destine, Stop, Named, Counter, Vacancy, Lock;
  bool Mute = false;
  bool CounterAtLeft5 = false;  // the elapsed time of a hand tag
  bool StateLineInFreeFont = false;  // a call text
  int PrepayPicture = 0;        // 0 none, 1 未结清, 2 已结清
  bool Activated = true;
  friend bool operator==(const TTileFace&, const TTileFace&) = default;
};

QColor TileStateColor(const QString& aState, const TTileSettings& aSettings);
TTileFontSet TileFontSet(const QString& aState);
TTileFace BuildTileFace(TTileKind aKind, const TTileRow& aRow, const TTileSettings& aSettings,
                        const TTileContext& aContext);
