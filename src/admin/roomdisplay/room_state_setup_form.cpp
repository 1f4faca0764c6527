/*
 * Maps a TRoomDisplaySettings to live controls and back, taking names, defaults and file access
 * from the room display functions. Settings() gathers the controls into a value and ShowSettings()
 * puts a value into them; LoadSettings and SaveSettings join these two to the reading and writing
 * of the file. The constructor builds the controls from the defaults, files frames and labels by
 * object name in FColors and FTexts, and loads last. Clicks caught by eventFilter change only the
 * controls, so an edit reaches the file through 确定, the destructor or a direct SaveSettings call.
 */
#include "admin/roomdisplay/room_state_setup_form.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFile>
#include <QFontDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TRoomStateSetupForm* RoomStateSetupForm = nullptr;

namespace {

// The six sample tiles' headings, in RoomDisplayTileParts' order; the
// places of a tile's texts.
const char16_t* const kHeadings[] = {u"空　闲", u"使用中", u"未点单", u"选　中", u"已结账", u"已完成"};
// RoomDisplayTextName joins Element with a tile part to give the label's name, under which its
// default font, colour and caption are found. Only the pixel rectangle within the tile is fixed
// here.
const struct {
  const char* Element;
  QRect Place;
} kPlaces[] = {{"RoomID", QRect(4, 2, 70, 28)},
               {"Amount", QRect(74, 6, 28, 16)},
               {"State", QRect(4, 32, 96, 24)},
               {"Join", QRect(4, 60, 30, 24)},
               {"Awoke", QRect(70, 60, 30, 24)}};

QColor TextColor(const QLabel* aLabel) { return aLabel->palette().color(QPalette::WindowText); }

// The palette is the store of a text's colour: Settings() reads it back from there through
// TextColor.
void SetTextColor(QLabel* aLabel, const QColor& aColor) {
  QPalette p = aLabel->palette();
  p.setColor(QPalette::WindowText, aColor);
  aLabel->setPalette(p);
}

// Property and style sheet must change together, since Color() reads the first and the screen
// shows the second. The sheet selects by object name, so the name has to be set earlier, and the
// labels inside a tile, being QFrames too, stay unstyled.
void SetBackground(QFrame* aFrame, const QColor& aColor) {
  aFrame->setProperty("brushColor", aColor);
  aFrame->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid #808080; border-radius: 6px; }")
                            .arg(aFrame->objectName(), aColor.name()));
}

}  // namespace

// Hands out the static itself, not a copy, so a replacement assigned through the reference serves
// all later clicks. Cancelling the dialog yields an invalid colour, turned into an empty optional
// here.
std::function<std::optional<QColor>(const QColor&)>& TRoomStateSetupForm::ChooseColor() {
  static std::function<std::optional<QColor>(const QColor&)> choose = [](const QColor& aColor) -> std::optional<QColor> {
    const QColor c = QColorDialog::getColor(aColor);
    if (!c.isValid()) return std::nullopt;
    return c;
  };
  return choose;
}

// getFont returns the initial font when cancelled, so only ok tells a choice from a cancel.
std::function<std::optional<QFont>(const QFont&)>& TRoomStateSetupForm::ChooseFont() {
  static std::function<std::optional<QFont>(const QFont&)> choose = [](const QFont& aFont) -> std::optional<QFont> {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, aFont);
    if (!ok) return std::nullopt;
    return f;
  };
  return choose;
}

QString TRoomStateSetupForm::SettingsFile() { return RoomDisplaySettingsFile(); }

TRoomStateSetupForm::TRoomStateSetupForm(QWidget* aOwner) : QDialog(aOwner) {
  setObjectName(QStringLiteral("RoomStateSetupForm"));
  setWindowTitle(QStringLiteral(u"房态样式设置"));
  auto* root = new QVBoxLayout(this);
  auto* tiles = new QGridLayout;
  root->addLayout(tiles);
  const TRoomDisplaySettings defaults = DefaultRoomDisplaySettings();
  int column = 0;
  // kHeadings is indexed by column, so it needs one entry per part, in the same order; a seventh
  // part would read past its end.
  for (const QString& part : RoomDisplayTileParts()) {
    auto* heading = new QLabel(QString::fromUtf16(kHeadings[column]), this);
    heading->setAlignment(Qt::AlignCenter);
    tiles->addWidget(heading, 0, column);
    auto* tile = new QFrame(this);
    tile->setObjectName(QStringLiteral("shp") + part);
    tile->setFixedSize(104, 87);
    tile->setCursor(Qt::PointingHandCursor);
    tile->installEventFilter(this);
    // Follows setObjectName because both the default's lookup and the style selector use the name.
    SetBackground(tile, defaults.Color(tile->objectName()));
    FColors.insert(tile->objectName(), tile);
    // Returns the label so the loop below can set the context menu policy on it. lblNamedWorkerID
    // goes without, as eventFilter offers no menu there. A name absent from the defaults would get
    // a default-constructed TRoomDisplayText.
    const auto text = [&](const QString& aName, QWidget* aTile, const QRect& aPlace) {
      const TRoomDisplayText t = defaults.Texts.value(aName);
      auto* l = new QLabel(t.Caption, aTile);
      l->setObjectName(aName);
      l->setFont(t.Font);
      SetTextColor(l, t.Color);
      l->setGeometry(aPlace);
      l->installEventFilter(this);
      FTexts.insert(aName, l);
      return l;
    };
    for (const auto& p : kPlaces)
      text(RoomDisplayTextName(part, QString::fromLatin1(p.Element)), tile, p.Place)
          ->setContextMenuPolicy(Qt::PreventContextMenu);
    if (part == u"Free") text(QStringLiteral("lblNamedWorkerID"), tile, QRect(36, 62, 60, 16));
    tiles->addWidget(tile, 1, column++);
  }

  auto* colours = new QHBoxLayout;
  root->addLayout(colours);
  const struct {
    const char* Name;
    const char16_t* Caption;
  } extra[] = {{"lblRoomcallColor1", u"房间呼叫颜色1"},
               {"lblRoomcallColor2", u"房间呼叫颜色2"},
               {"shpRoomStatePlus", u"房间附加状态颜色"}};
  // Being in FColors is what makes these frames clickable and part of Settings(), just like the
  // tiles.
  for (const auto& e : extra) {
    colours->addWidget(new QLabel(QString::fromUtf16(e.Caption), this));
    auto* f = new QFrame(this);
    f->setObjectName(QString::fromLatin1(e.Name));
    f->setFixedSize(40, 20);
    f->setCursor(Qt::PointingHandCursor);
    f->installEventFilter(this);
    SetBackground(f, defaults.Color(f->objectName()));
    FColors.insert(f->objectName(), f);
    colours->addWidget(f);
  }
  colours->addStretch(1);

  auto* size = new QHBoxLayout;
  root->addLayout(size);
  // setRange must precede setValue, or the box's initial maximum of 99 would cut larger widths.
  // connect comes last so that giving the width box its first value does not call a handler that
  // reads the still null spnHeight.
  const auto spin = [this, size](QSpinBox*& aBox, const char* aName, const char16_t* aHint, int aValue) {
    aBox = new QSpinBox(this);
    aBox->setObjectName(QString::fromLatin1(aName));
    aBox->setRange(40, 400);
    aBox->setValue(aValue);
    aBox->setToolTip(QString::fromUtf16(aHint));
    size->addWidget(aBox);
    connect(aBox, &QSpinBox::valueChanged, this,
            [this] { FColors.value(QStringLiteral("shpFree"))->setFixedSize(spnWidth->value(), spnHeight->value()); });
  };
  size->addWidget(new QLabel(QStringLiteral(u"房态图例宽×高"), this));
  spin(spnWidth, "spnWidth", u"拉动设置房态图例宽度", defaults.TileWidth);
  spin(spnHeight, "spnHeight", u"拉动设置房态图例高度", defaults.TileHeight);
  size->addStretch(1);

  auto* switches = new QGridLayout;
  root->addLayout(switches);
  const char16_t* captions[] = {u"自动刷新(秒)",     u"房间呼叫颜色替换", u"显示房间类型",
                                u"显示点钟等待工号", u"显示缺技师",       u"是否显示预付状态",
                                u"点击员工时显示上钟信息表格", u"房间报钟开启"};
  QCheckBox** boxes[] = {&cbRefresh,  &chkRoomCall,       &cbIsShowRoomType, &chkShowWaitNamedID,
                         &chkVancacy, &cbShowPrepayState, &chkStateHintForm, &cbOpenBroadCast};
  // captions, boxes and RoomDisplaySwitchNames() are paired by index and must agree in order and
  // length. After the first switch the grid takes three per row: i = 5 goes to row 1 + 4 / 3 = 2,
  // column 4 % 3 = 1.
  for (int i = 0; i < 8; ++i) {
    *boxes[i] = new QCheckBox(QString::fromUtf16(captions[i]), this);
    (*boxes[i])->setObjectName(RoomDisplaySwitchNames()[i]);
    (*boxes[i])->setChecked(defaults.Switch(RoomDisplaySwitchNames()[i]));
    if (i == 0)
      switches->addWidget(*boxes[i], 0, 0);
    else
      switches->addWidget(*boxes[i], 1 + (i - 1) / 3, (i - 1) % 3);
  }
  // Hidden and disabled, yet its value still passes through Settings() and ShowSettings() with the
  // other switches.
  cbOpenBroadCast->hide();
  cbOpenBroadCast->setEnabled(false);
  edtSecond = new QLineEdit(defaults.RefreshSeconds, this);
  edtSecond->setObjectName(QStringLiteral("edtSecond"));
  edtSecond->setMaximumWidth(60);
  switches->addWidget(edtSecond, 0, 1);

  bbtnOKSave = new QPushButton(QStringLiteral(u"确定"), this);
  bbtnOKSave->setObjectName(QStringLiteral("bbtnOKSave"));
  bbtnOKSave->setToolTip(QStringLiteral(u"关闭设置"));
  root->addWidget(bbtnOKSave, 0, Qt::AlignRight);
  connect(bbtnOKSave, &QPushButton::clicked, this, [this] {
    SaveSettings();
    accept();
  });
  // Reads every control through Settings() and then sets them, so none may still be null at this
  // point.
  LoadSettings();
}

// The body runs before Qt deletes the child widgets, so the controls can still be read for saving.
// The check keeps a second instance from clearing the pointer to the shared one.
TRoomStateSetupForm::~TRoomStateSetupForm() {
  SaveSettings();
  if (RoomStateSetupForm == this) RoomStateSetupForm = nullptr;
}

// Users of this list go by object name, so its order has no effect on what is stored.
QList<QCheckBox*> TRoomStateSetupForm::Switches() const {
  return {cbRefresh, chkRoomCall, cbIsShowRoomType, chkShowWaitNamedID, chkVancacy, cbShowPrepayState,
          chkStateHintForm, cbOpenBroadCast};
}

// Gives an invalid QColor for a name that is not in FColors.
QColor TRoomStateSetupForm::Color(const QString& aControl) const {
  const QFrame* f = FColors.value(aControl);
  return f ? f->property("brushColor").value<QColor>() : QColor();
}

void TRoomStateSetupForm::SetColor(const QString& aControl, const QColor& aColor) {
  if (QFrame* f = FColors.value(aControl)) SetBackground(f, aColor);
}

// nullptr when no label has that name.
QLabel* TRoomStateSetupForm::Text(const QString& aControl) const { return FTexts.value(aControl); }

QString TRoomStateSetupForm::StateCaption(const QString& aControl) const {
  const QLabel* l = FTexts.value(aControl);
  return l ? l->text() : QString();
}

int TRoomStateSetupForm::TileWidth() const { return spnWidth->value(); }
int TRoomStateSetupForm::TileHeight() const { return spnHeight->value(); }

namespace {
// The element of a text control of the five groups, empty for any other.
QString ElementOf(const QString& aControl) {
  // Works by trial: lblCheckoutState fails against every name of the other elements and matches
  // State with Checkout, giving State. lblNamedWorkerID fits no pair and gives an empty string.
  for (const QString& e : RoomDisplayTextElements())
    for (const QString& part : RoomDisplayTileParts())
      if (aControl == RoomDisplayTextName(part, e)) return e;
  return {};
}
}  // namespace

// Needs a label that belongs to one of the five elements; for others it returns without a change.
// The file is not touched.
void TRoomStateSetupForm::SyncFontColor(const QString& aControl) {
  const QString element = ElementOf(aControl);
  const QLabel* from = FTexts.value(aControl);
  if (element.isEmpty() || !from) return;
  for (const QString& part : RoomDisplayTileParts())
    if (QLabel* l = FTexts.value(RoomDisplayTextName(part, element))) SetTextColor(l, TextColor(from));
}

// Takes over family and pixel size but leaves each target's bold and italic, so a bold room number
// stays bold.
void TRoomStateSetupForm::SyncFontSize(const QString& aControl) {
  const QString element = ElementOf(aControl);
  const QLabel* from = FTexts.value(aControl);
  if (element.isEmpty() || !from) return;
  for (const QString& part : RoomDisplayTileParts())
    if (QLabel* l = FTexts.value(RoomDisplayTextName(part, element))) {
      QFont f = l->font();
      f.setFamily(from->font().family());
      f.setPixelSize(from->font().pixelSize());
      l->setFont(f);
    }
}

// A snapshot returned by value, so later edits do not reach it. It holds the caption of every
// label, sample texts included, though ShowSettings takes back only those of the state words.
TRoomDisplaySettings TRoomStateSetupForm::Settings() const {
  TRoomDisplaySettings s;
  for (const QCheckBox* b : Switches()) s.Switches.insert(b->objectName(), b->isChecked());
  s.RefreshSeconds = edtSecond->text();
  for (auto it = FColors.cbegin(); it != FColors.cend(); ++it) s.Colors.insert(it.key(), Color(it.key()));
  for (auto it = FTexts.cbegin(); it != FTexts.cend(); ++it)
    s.Texts.insert(it.key(), {it.value()->font(), TextColor(it.value()), it.value()->text()});
  s.TileWidth = spnWidth->value();
  s.TileHeight = spnHeight->value();
  return s;
}

// Switches, colours and texts missing from aSettings leave their controls as they are: a Colors
// with only shpFree repaints that one frame. RefreshSeconds and the tile size have no such test
// and are taken as given.
void TRoomStateSetupForm::ShowSettings(const TRoomDisplaySettings& aSettings) {
  for (QCheckBox* b : Switches()) b->setChecked(aSettings.Switches.value(b->objectName(), b->isChecked()));
  edtSecond->setText(aSettings.RefreshSeconds);
  for (auto it = FColors.cbegin(); it != FColors.cend(); ++it)
    if (aSettings.Colors.contains(it.key())) SetBackground(it.value(), aSettings.Color(it.key()));
  for (auto it = FTexts.cbegin(); it != FTexts.cend(); ++it) {
    const auto t = aSettings.Texts.constFind(it.key());
    if (t == aSettings.Texts.cend()) continue;
    it.value()->setFont(t->Font);
    SetTextColor(it.value(), t->Color);
    if (it.key().endsWith(QStringLiteral("State"))) it.value()->setText(t->Caption);
  }
  // The boxes hold the values within 40 to 400, so a width of 30 shows, and is later saved, as 40.
  // A change also resizes the free tile through the connected handler.
  spnWidth->setValue(aSettings.TileWidth);
  spnHeight->setValue(aSettings.TileHeight);
}

// Passes the controls' present values into the read and shows what comes back. With no file it
// returns before touching a control.
void TRoomStateSetupForm::LoadSettings() {
  if (!QFile::exists(SettingsFile())) return;
  ShowSettings(ReadRoomDisplaySettings(Settings()));
}

void TRoomStateSetupForm::SaveSettings() const { WriteRoomDisplaySettings(Settings()); }

// Reloading before the dialog closes matters because the form outlives it: the controls are read
// again by Settings() and by the destructor's save.
void TRoomStateSetupForm::reject() {
  LoadSettings();  // unsaved changes are dropped
  QDialog::reject();
}

// Labels are tested before frames, and a true result ends the event's journey. Other events take
// the normal QDialog route.
bool TRoomStateSetupForm::eventFilter(QObject* aObject, QEvent* aEvent) {
  const QString name = aObject->objectName();
  if (aEvent->type() == QEvent::MouseButtonPress) {
    auto* press = static_cast<QMouseEvent*>(aEvent);
    if (FTexts.contains(name)) {
      FCurFontLabel = name;
      if (press->button() == Qt::RightButton && name != u"lblNamedWorkerID") {
        QMenu menu(this);
        QAction* colour = menu.addAction(QStringLiteral(u"同步设置字体颜色"));
        QAction* size = menu.addAction(QStringLiteral(u"同步设置字体大小"));
        // Returns nullptr if the user picks nothing, and then neither sync runs.
        QAction* chosen = menu.exec(press->globalPosition().toPoint());
        if (chosen == colour) SyncFontColor(FCurFontLabel);
        if (chosen == size) SyncFontSize(FCurFontLabel);
      }
      return true;  // a text is no click on its tile's colour
    }
    // Other buttons on a frame fall through to QDialog. The chooser starts from the current
    // colour, and a cancel changes nothing.
    if (FColors.contains(name) && press->button() == Qt::LeftButton) {
      if (const auto c = ChooseColor()(Color(name))) SetColor(name, *c);
      return true;
    }
  } else if (aEvent->type() == QEvent::MouseButtonDblClick && FTexts.contains(name)) {
    QLabel* l = FTexts.value(name);
    if (const auto f = ChooseFont()(l->font())) l->setFont(*f);
    return true;
  }
  return QDialog::eventFilter(aObject, aEvent);
}
