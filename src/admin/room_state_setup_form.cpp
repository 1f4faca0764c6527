/*
 * Lets the user edit how room tiles look, using six sample tiles, three extra colour frames, two
 * size boxes and eight switches that hold the values themselves. The constructor builds the
 * controls with defaults, files frames in FColors and labels in FTexts by object name, then has
 * LoadSettings overwrite them from the ini file. eventFilter looks a clicked name up in those
 * hashes and opens a chooser or a menu that copies a font or colour across tiles. 确定 and the
 * destructor write everything back, while reject reads the stored values again. Object names
 * double as ini sections, so renaming a control loses its stored values.
 */
#include "admin/room_state_setup_form.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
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

#include "foundation/app_path.h"
#include "platform/ini_file.h"

TRoomStateSetupForm* RoomStateSetupForm = nullptr;

namespace {

// The six sample tiles: name part, heading, state word, background.
struct TSample {
  const char* Part;
  const char16_t* Heading;
  const char16_t* State;
  QColor Background;
  QColor StateColor;
};
// Part goes into the object names, shpCheckIn and lblCheckInState for instance, and so into the
// ini sections. The order of the entries is the column order in the window.
const TSample kSamples[] = {
    {"Free", u"空　闲", u"空闲", QColor(255, 255, 255), QColor(128, 128, 128)},
    {"CheckIn", u"使用中", u"使用中", QColor(0, 128, 64), QColor(0, 255, 0)},
    {"Do", u"未点单", u"未点单", QColor(158, 39, 33), QColor(255, 255, 255)},
    {"Select", u"选　中", u"使用中", QColor(192, 192, 192), QColor(0, 255, 255)},
    {"Checkout", u"已结账", u"已结账", QColor(0, 128, 128), QColor(128, 0, 0)},
    {"Finish", u"已完成", u"已完成", QColor(128, 128, 0), QColor(0, 0, 255)},
};
const char* const kElements[] = {"RoomID", "Amount", "State", "Awoke", "Join"};
// Same order as captions and boxes in the constructor, which pairs the three by index.
const char* const kSwitchNames[] = {"cbRefresh",         "chkRoomCall",       "cbIsShowRoomType",
                                    "chkShowWaitNamedID", "chkVancacy",        "cbShowPrepayState",
                                    "chkStateHintForm",  "cbOpenBroadCast"};

// Joins lbl, tile part and element, so Do and Amount give lblDoAmount. Finish with Join is the one
// exception, so lookups by part and element have to come through here to find that label.
QString TextName(const char* aPart, const char* aElement) {
  const QString part = QString::fromLatin1(aPart), element = QString::fromLatin1(aElement);
  if (part == u"Finish" && element == u"Join") return QStringLiteral("lblFinishInJoin");
  return QStringLiteral("lbl") + part + element;
}

QFont PixelFont(const QString& aFamily, int aPixels, bool aBold) {
  QFont f(aFamily);
  f.setPixelSize(aPixels);
  f.setBold(aBold);
  return f;
}

QColor TextColor(const QLabel* aLabel) { return aLabel->palette().color(QPalette::WindowText); }

// Changes a copy of the palette and sets it back, since palette() hands out a const reference.
// WindowText is the role a QLabel draws its text with, and TextColor reads the colour from the
// same place.
void SetTextColor(QLabel* aLabel, const QColor& aColor) {
  QPalette p = aLabel->palette();
  p.setColor(QPalette::WindowText, aColor);
  aLabel->setPalette(p);
}

// Keeps the colour twice: in the brushColor property, which Color() reads, and in the style sheet
// that paints it. The object name must be set beforehand because the selector uses it. Selecting
// by name also keeps fill and border off the labels inside a tile, as QLabel is itself a QFrame.
// QColor(0, 128, 64) becomes #008040 in the sheet.
void SetBackground(QFrame* aFrame, const QColor& aColor) {
  aFrame->setProperty("brushColor", aColor);
  aFrame->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid #808080; border-radius: 6px; }")
                            .arg(aFrame->objectName(), aColor.name()));
}

}  // namespace

// The reference leads to a function-local static, so assigning through it swaps the chooser for
// every instance. An empty optional means cancelled, which QColorDialog reports as an invalid
// colour.
std::function<std::optional<QColor>(const QColor&)>& TRoomStateSetupForm::ChooseColor() {
  static std::function<std::optional<QColor>(const QColor&)> choose = [](const QColor& aColor) -> std::optional<QColor> {
    const QColor c = QColorDialog::getColor(aColor);
    if (!c.isValid()) return std::nullopt;
    return c;
  };
  return choose;
}

// Replaceable in the same way as ChooseColor. Cancelling is told by ok, because getFont then still
// returns a font, the initial one.
std::function<std::optional<QFont>(const QFont&)>& TRoomStateSetupForm::ChooseFont() {
  static std::function<std::optional<QFont>(const QFont&)> choose = [](const QFont& aFont) -> std::optional<QFont> {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, aFont);
    if (!ok) return std::nullopt;
    return f;
  };
  return choose;
}

QString TRoomStateSetupForm::SettingsFile() {
  return QDir(WexoAppPath()).filePath(QStringLiteral("GridIni/RoomStateFrom.Ini"));
}

// Qt's parent chain owns the widgets, so the raw pointers in members and hashes need no delete.
// The global RoomStateSetupForm is not assigned here.
TRoomStateSetupForm::TRoomStateSetupForm(QWidget* aOwner) : QDialog(aOwner) {
  setObjectName(QStringLiteral("RoomStateSetupForm"));
  setWindowTitle(QStringLiteral(u"房态样式设置"));
  auto* root = new QVBoxLayout(this);
  auto* tiles = new QGridLayout;
  root->addLayout(tiles);
  int column = 0;
  for (const TSample& s : kSamples) {
    const QString part = QString::fromLatin1(s.Part);
    auto* heading = new QLabel(QString::fromUtf16(s.Heading), this);
    heading->setAlignment(Qt::AlignCenter);
    tiles->addWidget(heading, 0, column);
    auto* tile = new QFrame(this);
    tile->setObjectName(QStringLiteral("shp") + part);
    tile->setFixedSize(104, 87);
    tile->setCursor(Qt::PointingHandCursor);
    tile->installEventFilter(this);
    SetBackground(tile, s.Background);
    FColors.insert(tile->objectName(), tile);
    const bool free = part == u"Free";
    // Grey text keeps the white free tile readable; the other tiles take white.
    const QColor plain = free ? QColor(128, 128, 128) : QColor(255, 255, 255);
    const struct {
      const char* Element;
      const char16_t* Text;
      QFont Font;
      QColor Color;
      QRect Place;
    } texts[] = {
        {"RoomID", u"8888", PixelFont(QStringLiteral("Arial"), 24, true), plain, QRect(4, 2, 70, 28)},
        {"Amount", u"1/2", PixelFont(QStringLiteral("Arial"), 13, false), plain, QRect(74, 6, 28, 16)},
        {"State", s.State, PixelFont(QStringLiteral("LiSu"), 19, true), s.StateColor, QRect(4, 32, 96, 24)},
        {"Join", u"1", PixelFont(QStringLiteral("Arial"), 19, false), QColor(0, 0, 255), QRect(4, 60, 30, 24)},
        {"Awoke", u"5", PixelFont(QStringLiteral("Arial"), 19, false), QColor(255, 255, 0), QRect(70, 60, 30, 24)},
    };
    // The labels sit at fixed positions without a layout, so resizing the free tile does not move
    // them.
    for (const auto& t : texts) {
      auto* l = new QLabel(QString::fromUtf16(t.Text), tile);
      l->setObjectName(TextName(s.Part, t.Element));
      l->setFont(t.Font);
      SetTextColor(l, t.Color);
      l->setGeometry(t.Place);
      l->installEventFilter(this);
      // The sync menu is opened from the mouse press in eventFilter. With this policy Qt shows no
      // context menu of its own and does not hand the request on to the parent.
      l->setContextMenuPolicy(Qt::PreventContextMenu);
      FTexts.insert(l->objectName(), l);
    }
    // This label belongs to none of the five elements, so it takes no part in syncing, yet it is
    // loaded and saved through FTexts like the others.
    if (free) {
      auto* named = new QLabel(QStringLiteral(u"点钟员工"), tile);
      named->setObjectName(QStringLiteral("lblNamedWorkerID"));
      named->setFont(PixelFont(QStringLiteral("SimSun"), 11, true));
      SetTextColor(named, QColor(128, 0, 128));
      named->setGeometry(36, 62, 60, 16);
      named->installEventFilter(this);
      FTexts.insert(named->objectName(), named);
    }
    tiles->addWidget(tile, 1, column++);
  }

  auto* colours = new QHBoxLayout;
  root->addLayout(colours);
  const struct {
    const char* Name;
    const char16_t* Caption;
    QColor Color;
  } extra[] = {{"lblRoomcallColor1", u"房间呼叫颜色1", QColor(255, 128, 64)},
               {"lblRoomcallColor2", u"房间呼叫颜色2", QColor(255, 0, 255)},
               {"shpRoomStatePlus", u"房间附加状态颜色", QColor(255, 215, 0)}};
  // These frames go into the same hash as the tiles, so clicking, loading and saving treat them
  // alike, even though two of the names begin with lbl.
  for (const auto& e : extra) {
    colours->addWidget(new QLabel(QString::fromUtf16(e.Caption), this));
    auto* f = new QFrame(this);
    f->setObjectName(QString::fromLatin1(e.Name));
    f->setFixedSize(40, 20);
    f->setCursor(Qt::PointingHandCursor);
    f->installEventFilter(this);
    SetBackground(f, e.Color);
    FColors.insert(f->objectName(), f);
    colours->addWidget(f);
  }
  colours->addStretch(1);

  auto* size = new QHBoxLayout;
  root->addLayout(size);
  // The range comes before the value, because a new QSpinBox ends at 99 and would cut 104 down.
  // The connection comes after setValue, so making the width box cannot run the handler while
  // spnHeight is still null. Later changes to either box resize only shpFree.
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
  spin(spnWidth, "spnWidth", u"拉动设置房态图例宽度", 104);
  spin(spnHeight, "spnHeight", u"拉动设置房态图例高度", 87);
  size->addStretch(1);

  auto* switches = new QGridLayout;
  root->addLayout(switches);
  const char16_t* captions[] = {u"自动刷新(秒)",     u"房间呼叫颜色替换", u"显示房间类型",
                                u"显示点钟等待工号", u"显示缺技师",       u"是否显示预付状态",
                                u"点击员工时显示上钟信息表格", u"房间报钟开启"};
  QCheckBox** boxes[] = {&cbRefresh,  &chkRoomCall,       &cbIsShowRoomType, &chkShowWaitNamedID,
                         &chkVancacy, &cbShowPrepayState, &chkStateHintForm, &cbOpenBroadCast};
  // Switch 0 shares row 0 with the seconds field; the rest fill rows of three from row 1 on. For i
  // = 4, 1 + 3 / 3 gives row 2 and 3 % 3 gives column 0. The 8 must match the length of captions,
  // boxes and kSwitchNames.
  for (int i = 0; i < 8; ++i) {
    *boxes[i] = new QCheckBox(QString::fromUtf16(captions[i]), this);
    (*boxes[i])->setObjectName(QString::fromLatin1(kSwitchNames[i]));
    if (i == 0)
      switches->addWidget(*boxes[i], 0, 0);
    else
      switches->addWidget(*boxes[i], 1 + (i - 1) / 3, (i - 1) % 3);
  }
  cbRefresh->setChecked(true);
  // Out of the user's reach but still in Switches(), so its stored state is read and written with
  // the rest.
  cbOpenBroadCast->hide();
  cbOpenBroadCast->setEnabled(false);
  edtSecond = new QLineEdit(QStringLiteral("30"), this);
  edtSecond->setObjectName(QStringLiteral("edtSecond"));
  edtSecond->setMaximumWidth(60);
  switches->addWidget(edtSecond, 0, 1);

  bbtnOKSave = new QPushButton(QStringLiteral(u"确定"), this);
  bbtnOKSave->setObjectName(QStringLiteral("bbtnOKSave"));
  bbtnOKSave->setToolTip(QStringLiteral(u"关闭设置"));
  root->addWidget(bbtnOKSave, 0, Qt::AlignRight);
  // Saving before accept() means the file is written by the time exec() returns to its caller.
  connect(bbtnOKSave, &QPushButton::clicked, this, [this] {
    SaveSettings();
    accept();
  });
  // Has to come last: it walks both hashes, all switches, the seconds field and the size boxes, so
  // each of them must exist.
  LoadSettings();
}

// Qt deletes child widgets in the base class destructors, which run after this body, so
// SaveSettings can still read the controls. The global is cleared only if it points here;
// destroying another instance leaves it alone.
TRoomStateSetupForm::~TRoomStateSetupForm() {
  SaveSettings();
  if (RoomStateSetupForm == this) RoomStateSetupForm = nullptr;
}

QList<QCheckBox*> TRoomStateSetupForm::Switches() const {
  return {cbRefresh, chkRoomCall, cbIsShowRoomType, chkShowWaitNamedID, chkVancacy, cbShowPrepayState,
          chkStateHintForm, cbOpenBroadCast};
}

// An unknown name gives nullptr from the hash and so an invalid QColor.
QColor TRoomStateSetupForm::Color(const QString& aControl) const {
  const QFrame* f = FColors.value(aControl);
  return f ? f->property("brushColor").value<QColor>() : QColor();
}

// Ignores an unknown name. Only the control changes; the file follows with the next SaveSettings.
void TRoomStateSetupForm::SetColor(const QString& aControl, const QColor& aColor) {
  if (QFrame* f = FColors.value(aControl)) SetBackground(f, aColor);
}

// nullptr for an unknown name. The label stays owned by its tile.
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
  if (aControl == u"lblFinishInJoin") return QStringLiteral("Join");
  // Builds each possible name and compares, rather than cutting the string apart. lblDoAmount
  // fails the six RoomID names, then matches Amount with Do, so the result is Amount.
  for (const char* e : kElements)
    for (const TSample& s : kSamples)
      if (aControl == TextName(s.Part, e)) return QString::fromLatin1(e);
  return {};
}
}  // namespace

// The source label is among the targets, which changes nothing for it. An unknown name, or
// lblNamedWorkerID, stops at the check.
void TRoomStateSetupForm::SyncFontColor(const QString& aControl) {
  const QString element = ElementOf(aControl);
  const QLabel* from = FTexts.value(aControl);
  if (element.isEmpty() || !from) return;
  for (const TSample& s : kSamples)
    if (QLabel* l = FTexts.value(TextName(s.Part, element.toLatin1().constData()))) SetTextColor(l, TextColor(from));
}

// Only family and pixel size travel. Bold and italic stay as they are on each target, because its
// own font is copied, changed and set back.
void TRoomStateSetupForm::SyncFontSize(const QString& aControl) {
  const QString element = ElementOf(aControl);
  const QLabel* from = FTexts.value(aControl);
  if (element.isEmpty() || !from) return;
  for (const TSample& s : kSamples)
    if (QLabel* l = FTexts.value(TextName(s.Part, element.toLatin1().constData()))) {
      QFont f = l->font();
      f.setFamily(from->font().family());
      f.setPixelSize(from->font().pixelSize());
      l->setFont(f);
    }
}

// Each read passes the control's present value as the default, so the form's current state stands
// in for what the file lacks. With no file at all the controls stay as they are.
void TRoomStateSetupForm::LoadSettings() {
  const QString file = SettingsFile();
  if (!QFile::exists(file)) return;
  const TIniFile ini(file);
  for (QCheckBox* b : Switches()) b->setChecked(ini.ReadBool(b->objectName(), QStringLiteral("Checked"), b->isChecked()));
  edtSecond->setText(ini.ReadString(QStringLiteral("edtSecond"), QStringLiteral("Text"), edtSecond->text()));
  for (auto it = FColors.cbegin(); it != FColors.cend(); ++it) {
    const QColor c(ini.ReadString(it.key(), QStringLiteral("Color"), Color(it.key()).name()));
    // Text that names no colour gives an invalid QColor, and the control then keeps the one it
    // had.
    if (c.isValid()) SetBackground(it.value(), c);
  }
  for (auto it = FTexts.cbegin(); it != FTexts.cend(); ++it) {
    QLabel* l = it.value();
    QFont f = l->font();
    f.setFamily(ini.ReadString(it.key(), QStringLiteral("FontName"), f.family()));
    // QFont refuses pixel sizes of 0 or less, hence the lower bound: a stored 0 becomes 1.
    f.setPixelSize(std::max(1, ini.ReadInteger(it.key(), QStringLiteral("FontHeight"), f.pixelSize())));
    f.setBold(ini.ReadBool(it.key(), QStringLiteral("FontBold"), f.bold()));
    f.setItalic(ini.ReadBool(it.key(), QStringLiteral("FontItalic"), f.italic()));
    l->setFont(f);
    const QColor c(ini.ReadString(it.key(), QStringLiteral("FontColor"), TextColor(l).name()));
    if (c.isValid()) SetTextColor(l, c);
    // Of the label texts only the state words come from the file; samples such as 8888 keep their
    // built-in text.
    if (it.key().endsWith(QStringLiteral("State")))
      l->setText(ini.ReadString(it.key(), QStringLiteral("Caption"), l->text()));
  }
  // The size lives under pnlFree, while the same tile's colour is under shpFree. setValue holds
  // the number within 40 to 400, so a stored 500 becomes 400, and a change runs the handler that
  // resizes the tile.
  spnWidth->setValue(ini.ReadInteger(QStringLiteral("pnlFree"), QStringLiteral("Width"), spnWidth->value()));
  spnHeight->setValue(ini.ReadInteger(QStringLiteral("pnlFree"), QStringLiteral("Height"), spnHeight->value()));
}

// Writes all values, changed or not. The folder is made first in case it does not exist yet;
// mkpath also succeeds when it does.
void TRoomStateSetupForm::SaveSettings() const {
  QDir().mkpath(QFileInfo(SettingsFile()).absolutePath());
  TIniWriteBatch ini(SettingsFile());
  for (const QCheckBox* b : Switches()) ini.WriteBool(b->objectName(), QStringLiteral("Checked"), b->isChecked());
  ini.WriteString(QStringLiteral("edtSecond"), QStringLiteral("Text"), edtSecond->text());
  for (auto it = FColors.cbegin(); it != FColors.cend(); ++it)
    ini.WriteString(it.key(), QStringLiteral("Color"), Color(it.key()).name());
  for (auto it = FTexts.cbegin(); it != FTexts.cend(); ++it) {
    const QFont f = it.value()->font();
    ini.WriteString(it.key(), QStringLiteral("FontName"), f.family());
    ini.WriteInteger(it.key(), QStringLiteral("FontHeight"), f.pixelSize());
    ini.WriteBool(it.key(), QStringLiteral("FontBold"), f.bold());
    ini.WriteBool(it.key(), QStringLiteral("FontItalic"), f.italic());
    ini.WriteString(it.key(), QStringLiteral("FontColor"), TextColor(it.value()).name());
    if (it.key().endsWith(QStringLiteral("State")))
      ini.WriteString(it.key(), QStringLiteral("Caption"), it.value()->text());
  }
  ini.WriteInteger(QStringLiteral("pnlFree"), QStringLiteral("Width"), spnWidth->value());
  ini.WriteInteger(QStringLiteral("pnlFree"), QStringLiteral("Height"), spnHeight->value());
  ini.Commit();
}

// When the file exists the controls match it again after this, so the destructor's later save does
// not store abandoned edits. QDialog also comes here for Escape and the window's close button.
void TRoomStateSetupForm::reject() {
  LoadSettings();  // unsaved changes are dropped
  QDialog::reject();
}

// Sees the events of the tiles, the extra frames and their labels. Returning true consumes an
// event; whatever is not handled goes on to QDialog.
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
        // exec() waits for the choice and returns nullptr when the menu is dismissed, which equals
        // neither action.
        QAction* chosen = menu.exec(press->globalPosition().toPoint());
        if (chosen == colour) SyncFontColor(FCurFontLabel);
        if (chosen == size) SyncFontSize(FCurFontLabel);
      }
      return true;  // a text is no click on its tile's colour
    }
    if (FColors.contains(name) && press->button() == Qt::LeftButton) {
      // An empty optional from the chooser leaves the colour alone.
      if (const auto c = ChooseColor()(Color(name))) SetColor(name, *c);
      return true;
    }
  } else if (aEvent->type() == QEvent::MouseButtonDblClick && FTexts.contains(name)) {
    // The first press of the double click has already passed through the branch above, so
    // FCurFontLabel holds this name by now.
    QLabel* l = FTexts.value(name);
    if (const auto f = ChooseFont()(l->font())) l->setFont(*f);
    return true;
  }
  return QDialog::eventFilter(aObject, aEvent);
}
