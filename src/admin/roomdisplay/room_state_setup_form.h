// TRoomStateSetupForm ("房态样式设置"): the editor of the room boards'
// display settings (roomboard/room_display_settings.h), one process-wide
// instance kept hidden between uses. Its controls hold the settings (the
// boards read them from there through TRoomDisplaySetup) and
// "GridIni\RoomStateFrom.Ini" keeps them: restored when the window is made,
// stored by "确定" and when it is destroyed; closing it any other way
// restores the stored values.
#pragma once
#include <QColor>
#include <QDialog>
#include <QFont>
#include <QHash>
#include <QStringList>
#include <functional>
#include <optional>

#include "roomboard/room_display_settings.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TRoomStateSetupForm : public QDialog {
  Q_OBJECT

 public:
  explicit TRoomStateSetupForm(QWidget* aOwner = nullptr);
  ~TRoomStateSetupForm() override;

  static QString SettingsFile();  // "GridIni/RoomStateFrom.Ini" in the program folder

  // The nine colour controls by name: shpFree, shpCheckIn, shpDo, shpSelect,
  // shpCheckout, shpFinish, shpRoomStatePlus, lblRoomcallColor1, lblRoomcallColor2.
  QColor Color(const QString& aControl) const;
  void SetColor(const QString& aControl, const QColor& aColor);
  // The text controls (lblFreeRoomID ... lblFinishInJoin, lblNamedWorkerID).
  QLabel* Text(const QString& aControl) const;
  // The state words of the five state texts (lblFreeState ...).
  QString StateCaption(const QString& aControl) const;
  // Tile size: the free sample tile's panel.
  int TileWidth() const;
  int TileHeight() const;

  // "同步设置字体颜色" / "同步设置字体大小": the colour, or the font name and
  // size, of aControl copied to the same text of all six tiles.
  void SyncFontColor(const QString& aControl);
  void SyncFontSize(const QString& aControl);

  // The controls' values, and the controls set from settings.
  TRoomDisplaySettings Settings() const;
  void ShowSettings(const TRoomDisplaySettings& aSettings);
  void LoadSettings();
  void SaveSettings() const;
  // Closing without 确定: the stored settings come back.
  void reject() override;

  // The colour and font choosers (tests replace them).
  static std::function<std::optional<QColor>(const QColor&)>& ChooseColor();
  static std::function<std::optional<QFont>(const QFont&)>& ChooseFont();

  QLineEdit* edtSecond = nullptr;
  QCheckBox *cbRefresh = nullptr, *chkRoomCall = nullptr, *cbIsShowRoomType = nullptr, *chkShowWaitNamedID = nullptr,
            *chkVancacy = nullptr, *cbShowPrepayState = nullptr, *chkStateHintForm = nullptr,
            *cbOpenBroadCast = nullptr;
  QSpinBox *spnWidth = nullptr, *spnHeight = nullptr;
  QPushButton* bbtnOKSave = nullptr;

 protected:
  bool eventFilter(QObject* aObject, QEvent* aEvent) override;

 private:
  QList<QCheckBox*> Switches() const;
  QHash<QString, QFrame*> FColors;
  QHash<QString, QLabel*> FTexts;
  QString FCurFontLabel;
};

// The process-wide instance, empty while none exists.
extern TRoomStateSetupForm* RoomStateSetupForm;
