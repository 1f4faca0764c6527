/*
 * Edits a report's template in place through a canvas, a field tree and a property panel, which
 * share one selection: a band index and an object index, -1 meaning none. An edit first calls
 * Remember, which stores the whole template as XML for Undo, then alters the template and calls
 * Changed to lay out the canvas and reload the panel. The panel works in both directions:
 * LoadPanel fills the editors from the selection and ApplyPanel writes them back, with FLoading
 * keeping the first from triggering the second. Positions and sizes are in millimetres, and the
 * canvas turns them into pixels with Scale.
 */
#include "reportengine/report_designer_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/client_data_set.h"
#include "platform/message_box_host.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"

namespace {

const QString kCaption = QStringLiteral(u"岚舟软件提示");
constexpr int kLeft = 24;
constexpr int kGap = 6;
constexpr int kUndoDepth = 200;

// Rounds to the nearest half millimetre: 3.3 becomes 3.5 and 0.2 becomes 0.
double Snap(double mm) { return std::round(mm * 2) / 2; }

// What the designer draws of an object: its text as typed, a sample code.
TPreparedObject DesignLook(const TReportObject& o, double top) {
  TPreparedObject p;
  // The result points at o, so it must not outlive the object or a change to the band's object
  // list.
  p.Source = &o;
  p.Rect = o.Rect.translated(0, top);
  if (o.Kind == TObjectKind::Text) p.Text = o.Lines.join(u'\n');
  if (o.Kind == TObjectKind::Barcode) p.Text = QStringLiteral("1234567890");
  if (o.Kind == TObjectKind::QRCode) p.Text = QStringLiteral("WEXO");
  return p;
}

// The box rounds to 0.01 mm and clamps to 0..max, and ApplyPanel writes back what the box holds.
QDoubleSpinBox* MmBox(QWidget* parent, double max = 2000) {
  auto* b = new QDoubleSpinBox(parent);
  b->setRange(0, max);
  b->setDecimals(2);
  b->setSingleStep(0.5);
  b->setSuffix(QStringLiteral(" mm"));
  return b;
}

}  // namespace

// ---- Canvas ---------------------------------------------------------------

TDesignCanvas::TDesignCanvas(TReportDesignerForm& form) : QWidget(&form), F(form) {
  setObjectName(QStringLiteral("DesignCanvas"));
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  // Relayout asks the form for its page, so the template must have one before the canvas is
  // created.
  Relayout();
}

// Finds a band by adding up those above it: each takes its caption, its height of at least one
// pixel and a gap. The result is the white area below the caption, so the first one starts at 6 +
// Caption. An index equal to the number of bands gives an empty rectangle below the last one,
// which Relayout uses to size the canvas.
QRect TDesignCanvas::BandRect(int band) const {
  const TReportPage& page = F.Page();
  const int width = int((page.PaperWidth() - page.MarginLeft - page.MarginRight) * Scale);
  int y = kGap;
  for (int i = 0; i < int(page.Bands.size()); ++i) {
    const int h = std::max(1, int(page.Bands[size_t(i)].Height * Scale));
    if (i == band) return QRect(kLeft, y + Caption, width, h);
    y += Caption + h + kGap;
  }
  return QRect(kLeft, y + Caption, width, 0);
}

// Both indices must be valid; they are not checked here. The minimum of 3 pixels keeps a line,
// whose height may be 0, visible as an outline and possible to hit.
QRect TDesignCanvas::ObjectRect(int band, int object) const {
  const TReportBand& b = F.Page().Bands[size_t(band)];
  const QRectF r = b.Objects[size_t(object)].Rect;
  const QRect area = BandRect(band);
  return QRect(area.left() + int(r.left() * Scale), area.top() + int(r.top() * Scale),
               std::max(3, int(r.width() * Scale)), std::max(3, int(r.height() * Scale)));
}

void TDesignCanvas::Relayout() {
  const int bands = int(F.Page().Bands.size());
  const QRect last = BandRect(bands);
  // The minimum size makes the canvas large enough for all bands, so that the scroll area around
  // it can reach the last one.
  setMinimumSize(std::max(last.right(), 200) + kLeft, last.top() + kGap);
  update();
}

void TDesignCanvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(200, 200, 200));
  const TReportPage& page = F.Page();
  for (int i = 0; i < int(page.Bands.size()); ++i) {
    const TReportBand& b = page.Bands[size_t(i)];
    const QRect area = BandRect(i);
    const QRect caption(area.left(), area.top() - Caption, area.width(), Caption);
    // The caption is highlighted when the band itself is selected, not when one of its objects is.
    p.fillRect(caption, i == F.SelectedBand() && F.SelectedObject() < 0 ? QColor(90, 130, 200) : QColor(150, 150, 160));
    p.setPen(Qt::white);
    QString text = BandKindCaption(b.Kind) + QStringLiteral(u"：") + b.Name;
    if (!b.DataSet.isEmpty()) text += QStringLiteral(u"  [%1]").arg(b.DataSet);
    if (!b.Condition.isEmpty()) text += QStringLiteral(u"  分组：%1").arg(b.Condition);
    p.drawText(caption.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    p.fillRect(area, Qt::white);
    p.save();
    // The clip keeps objects that reach past their band from painting over the next one. The
    // outlines below are drawn after restore, so the full extent of such an object still shows.
    p.setClipRect(area);
    TPreparedPage look;
    // These entries point into b.Objects, which does not change during painting.
    for (const TReportObject& o : b.Objects) look.Objects.push_back(DesignLook(o, 0));
    PaintPreparedPage(p, look, area.topLeft(), Scale);
    p.restore();
    for (int k = 0; k < int(b.Objects.size()); ++k) {
      const QRect r = ObjectRect(i, k);
      const bool selected = i == F.SelectedBand() && k == F.SelectedObject();
      p.setPen(QPen(selected ? QColor(0, 90, 220) : QColor(170, 170, 170), 1, selected ? Qt::SolidLine : Qt::DotLine));
      p.setBrush(Qt::NoBrush);
      p.drawRect(r.adjusted(0, 0, -1, -1));
      // The 6 pixel handle ends exactly on the corner: for a bottom right of (100, 50) it covers
      // 95..100 by 45..50. Presses near this corner resize.
      if (selected) p.fillRect(QRect(r.bottomRight() - QPoint(5, 5), QSize(6, 6)), QColor(0, 90, 220));
    }
  }
}

// Decides what a press selects and which drag it may start. Within a band, objects come first,
// then the lower edge, then the caption and the empty area; a press outside all bands selects the
// page. Nothing is changed in the template yet.
void TDesignCanvas::mousePressEvent(QMouseEvent* e) {
  setFocus();
  const QPoint pos = e->position().toPoint();
  const TReportPage& page = F.Page();
  FDrag = TDrag::None;
  FRemembered = false;
  FPress = pos;
  for (int i = 0; i < int(page.Bands.size()); ++i) {
    const TReportBand& b = page.Bands[size_t(i)];
    // Runs backwards because later objects are painted over earlier ones, so the topmost one under
    // the pointer wins.
    for (int k = int(b.Objects.size()) - 1; k >= 0; --k) {
      const QRect r = ObjectRect(i, k);
      if (!r.adjusted(-2, -2, 2, 2).contains(pos)) continue;
      F.Select(i, k);
      FStart = b.Objects[size_t(k)].Rect;
      // The distance is the sum of both offsets: 5 left and 3 up of the corner makes 8 and
      // resizes, 5 and 4 makes 9 and moves.
      FDrag = (pos - r.bottomRight()).manhattanLength() <= 8 ? TDrag::Resize : TDrag::Move;
      return;
    }
    const QRect area = BandRect(i);
    if (std::abs(pos.y() - area.bottom()) <= 3 && pos.x() >= area.left() && pos.x() <= area.right()) {
      F.Select(i, -1);
      // For a band drag the width of FStart holds the band's starting height; mouseMoveEvent reads
      // it from there.
      FStart = QRectF(0, 0, b.Height, 0);
      FDrag = TDrag::Band;
      return;
    }
    if (area.adjusted(0, -Caption, 0, 0).contains(pos)) {
      F.Select(i, -1);
      return;
    }
  }
  F.Select(-1, -1);
}

void TDesignCanvas::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  if (FDrag == TDrag::None || !(e->buttons() & Qt::LeftButton)) return;
  // Measured from the press and added to FStart, not to the last position, so rounding does not
  // build up. The distance is snapped, not the result: an object at 1.3 mm dragged by half a
  // millimetre lands on 1.8.
  const double dx = Snap((pos.x() - FPress.x()) / Scale), dy = Snap((pos.y() - FPress.y()) / Scale);
  if (!FRemembered) {
    // A click with a slight tremble stays below the first snap step and makes no undo step. Once a
    // drag has been remembered, a distance of 0 is applied too, so dragging back restores the
    // start.
    if (dx == 0 && dy == 0) return;
    F.Remember();
    FRemembered = true;
  }
  const int band = F.SelectedBand(), object = F.SelectedObject();
  if (FDrag == TDrag::Band) {
    TReportBand& b = F.Page().Bands[size_t(band)];
    b.Height = std::max(1.0, FStart.width() + dy);
  } else if (TReportObject* o = F.Object()) {
    if (FDrag == TDrag::Move) {
      o->Rect.moveTo(std::max(0.0, FStart.left() + dx), std::max(0.0, FStart.top() + dy));
    } else {
      // A line may shrink to no width or height, as a horizontal or vertical line does; other
      // kinds keep at least 1 mm each way.
      const bool line = o->Kind == TObjectKind::Line;
      o->Rect.setWidth(std::max(line ? 0.0 : 1.0, FStart.width() + dx));
      o->Rect.setHeight(std::max(line ? 0.0 : 1.0, FStart.height() + dy));
    }
  }
  (void)object;
  // The panel is not reloaded during the drag; mouseReleaseEvent does that once through Changed.
  Relayout();
}

void TDesignCanvas::mouseReleaseEvent(QMouseEvent*) {
  if (FRemembered) F.Changed();
  FDrag = TDrag::None;
  FRemembered = false;
}

void TDesignCanvas::mouseDoubleClickEvent(QMouseEvent* e) {
  mousePressEvent(e);
  // The press has just armed a drag; it is dropped so that moving the mouse after a double click
  // does not shift the object.
  FDrag = TDrag::None;
  if (F.Object() && F.TextEdit()->isEnabled()) F.TextEdit()->setFocus();
}

void TDesignCanvas::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Delete) {
    F.DeleteSelection();
    return;
  }
  if (e->matches(QKeySequence::Undo)) {
    F.Undo();
    return;
  }
  // The base class leaves the key unhandled, so it travels up to the dialog, where Escape closes
  // the window by way of done.
  QWidget::keyPressEvent(e);
}

// ---- Designer window ------------------------------------------------------

TReportDesignerForm::TReportDesignerForm(TReport& report, QWidget* parent) : QDialog(parent), FReport(report) {
  setObjectName(QStringLiteral("ReportDesignerForm"));
  setWindowTitle(QStringLiteral(u"报表设计 - ") +
                 (report.FileName().isEmpty() ? report.Template().Title : report.FileName()));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  // Page() needs at least one page, and the canvas created below already calls it.
  if (FReport.Template().Pages.empty()) FReport.Template().Pages.emplace_back();

  auto* tools = new QToolBar(this);
  auto action = [&](const char* name, const QString& text, auto slot) {
    QAction* a = tools->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  action("actSave", QStringLiteral(u"保存"), [this] { Save(); })->setShortcut(QKeySequence::Save);
  action("actSaveAs", QStringLiteral(u"另存为"), [this] { SaveAs(); });
  actUndo = action("actUndo", QStringLiteral(u"撤销"), [this] { Undo(); });
  actUndo->setShortcut(QKeySequence::Undo);
  actUndo->setEnabled(false);
  action("actPreview", QStringLiteral(u"预览"), [this] { ShowPreview(); });
  tools->addSeparator();
  auto* bandButton = new QToolButton(tools);
  bandButton->setObjectName(QStringLiteral("btnAddBand"));
  bandButton->setText(QStringLiteral(u"添加区域"));
  bandButton->setPopupMode(QToolButton::InstantPopup);
  auto* bandMenu = new QMenu(bandButton);
  // The lambda takes k by value because the loop variable is gone when the menu entry is chosen.
  for (TBandKind k : {TBandKind::ReportTitle, TBandKind::PageHeader, TBandKind::GroupHeader, TBandKind::MasterData,
                      TBandKind::DetailData, TBandKind::GroupFooter, TBandKind::Summary, TBandKind::PageFooter})
    connect(bandMenu->addAction(BandKindCaption(k)), &QAction::triggered, this, [this, k] { AddBand(int(k)); });
  bandButton->setMenu(bandMenu);
  tools->addWidget(bandButton);
  for (TObjectKind k : {TObjectKind::Text, TObjectKind::Line, TObjectKind::Rectangle, TObjectKind::Picture,
                        TObjectKind::Barcode, TObjectKind::QRCode}) {
    QAction* a = tools->addAction(ObjectKindCaption(k));
    a->setObjectName(QStringLiteral("actAdd") + QString::number(int(k)));
    connect(a, &QAction::triggered, this, [this, k] { AddObject(int(k)); });
  }
  action("actDelete", QStringLiteral(u"删除"), [this] { DeleteSelection(); });

  FFields = new QTreeWidget(this);
  FFields->setObjectName(QStringLiteral("tvFields"));
  FFields->setHeaderLabels({QStringLiteral(u"数据字段")});
  connect(FFields, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    // Top level entries are headings. A dataset heading carries its name as user data and the
    // variables heading carries none, so an empty ds means a variable or built-in, written as
    // [Page] for example.
    if (!item->parent()) return;
    const QString ds = item->parent()->data(0, Qt::UserRole).toString();
    const QString name = item->data(0, Qt::UserRole).toString();
    if (ds.isEmpty())
      AddObject(int(TObjectKind::Text), QStringLiteral("[%1]").arg(name));
    else
      AddField(ds, name);
  });

  FCanvas = new TDesignCanvas(*this);
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(FCanvas);
  scroll->setWidgetResizable(false);
  scroll->setBackgroundRole(QPalette::Dark);

  auto* panel = new QWidget(this);
  BuildPanel(panel);

  auto* split = new QSplitter(this);
  split->addWidget(FFields);
  split->addWidget(scroll);
  split->addWidget(panel);
  split->setStretchFactor(1, 1);
  split->setSizes({180, 620, 280});

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(tools);
  layout->addWidget(split, 1);
  resize(1100, 720);
  FillFields();
  // Select fills the panel and repaints the canvas, so it has to come after both have been built.
  Select(-1, -1);
}

TReportDesignerForm::~TReportDesignerForm() = default;

// Runs modally and returns when the window closes. Edits go straight into the report's template,
// so they stay in the report even when the user declines to save the file.
void TReportDesignerForm::Design(TReport& report, QWidget* parent) {
  TReportDesignerForm form(report, parent);
  form.exec();
}

// The reference points into the template, so it must not be kept across Undo, which replaces the
// template.
TReportPage& TReportDesignerForm::Page() {
  return FReport.Template().Pages[size_t(std::clamp(FPageIndex, 0, int(FReport.Template().Pages.size()) - 1))];
}

// Returns null when no band is selected or the index no longer fits the page. The pointer goes
// stale when bands are inserted or erased.
TReportBand* TReportDesignerForm::Band() {
  if (FBand < 0 || FBand >= int(Page().Bands.size())) return nullptr;
  return &Page().Bands[size_t(FBand)];
}

TReportObject* TReportDesignerForm::Object() {
  TReportBand* b = Band();
  if (!b || FObject < 0 || FObject >= int(b->Objects.size())) return nullptr;
  return &b->Objects[size_t(FObject)];
}

// An object index without a band is dropped. Other indices are stored unchecked, since Band() and
// Object() test them on each use. Clearing FLastEditor makes the next panel edit start an undo
// step of its own.
void TReportDesignerForm::Select(int band, int object) {
  FBand = band;
  FObject = band >= 0 ? object : -1;
  FLastEditor = nullptr;
  LoadPanel();
  FCanvas->update();
}

// Must run before the change it covers, as it stores the state Undo returns to. The 201st step
// pushes out the oldest.
void TReportDesignerForm::Remember() {
  FUndo.push_back(FReport.Template().ToXml());
  if (FUndo.size() > size_t(kUndoDepth)) FUndo.erase(FUndo.begin());
  FModified = true;
  actUndo->setEnabled(true);
}

// Runs after a change made outside the panel. ApplyPanel does without it, because reloading would
// disturb the editor being typed in.
void TReportDesignerForm::Changed() {
  FLastEditor = nullptr;
  FCanvas->Relayout();
  LoadPanel();
}

void TReportDesignerForm::Undo() {
  if (FUndo.empty()) return;
  TReportTemplate t;
  t.FromXml(FUndo.back(), FReport.FileName());
  FUndo.pop_back();
  FReport.SetTemplate(t);
  actUndo->setEnabled(!FUndo.empty());
  // The restored template may have fewer bands or objects, so a selection that no longer exists is
  // dropped. The band goes first because Object() depends on it.
  if (!Band()) FBand = -1;
  if (!Object()) FObject = -1;
  // The tree lists the template's variables, which have just been replaced along with the rest.
  FillFields();
  Changed();
}

// Inserts after the selected band, or at the end without a selection; a page footer goes to the
// end in either case. With band 1 selected the new one becomes band 2. The new band is selected
// afterwards, which AddObject and AddField rely on.
void TReportDesignerForm::AddBand(int kind) {
  Remember();
  TReportBand b;
  b.Kind = TBandKind(kind);
  b.Name = FReport.Template().UniqueName(BandKindName(b.Kind));
  b.Height = b.Kind == TBandKind::ReportTitle ? 12 : 8;
  if (b.Kind == TBandKind::MasterData || b.Kind == TBandKind::DetailData) {
    const auto sets = FReport.DataSets();
    // The first bound dataset is a starting value; AddField overwrites it with the dataset of the
    // field.
    if (!sets.empty()) b.DataSet = sets.front().first;
  }
  if (b.Kind == TBandKind::GroupHeader) b.Condition = QStringLiteral("F_ID");
  auto& bands = Page().Bands;
  int at = FBand >= 0 ? FBand + 1 : int(bands.size());
  if (b.Kind == TBandKind::PageFooter) at = int(bands.size());
  bands.insert(bands.begin() + at, b);
  FBand = at;
  FObject = -1;
  Changed();
}

// Builds the object completely before touching the band, so a cancelled or unreadable picture
// returns without an undo step for the object. On a page without bands a data band is added first,
// and that is a separate undo step.
void TReportDesignerForm::AddObject(int kind, const QString& text) {
  if (Page().Bands.empty()) AddBand(int(TBandKind::MasterData));
  if (FBand < 0) FBand = 0;
  TReportObject o;
  o.Kind = TObjectKind(kind);
  // Indexed by the numeric value of TObjectKind, so the order here must follow that enum.
  static const char* prefixes[] = {"Memo", "Picture", "Line", "Shape", "Barcode", "QRCode"};
  o.Name = FReport.Template().UniqueName(QString::fromLatin1(prefixes[kind]));
  const double h = std::min(6.0, Band()->Height);
  switch (o.Kind) {
    // Without a given text the new object shows its own name, which keeps it visible on the
    // canvas.
    case TObjectKind::Text: o.Rect = QRectF(0, 0, 30, h); o.Lines = text.isEmpty() ? QStringList{o.Name} : QStringList{text}; break;
    // Zero height makes the line horizontal, halfway down the 6 mm or lower strip new objects get.
    case TObjectKind::Line: o.Rect = QRectF(0, h / 2, 40, 0); break;
    case TObjectKind::Rectangle: o.Rect = QRectF(0, 0, 20, h); break;
    case TObjectKind::Picture: {
      const QString path = TMessageBoxHost::Current().OpenFileName(this, QStringLiteral(u"选择图片"), QString(),
                                                                   QStringLiteral(u"图片 (*.png *.jpg *.bmp)"));
      if (path.isEmpty()) return;
      if (!o.Picture.load(path)) {
        TMessageBoxHost::Current().MessageBox(this, QStringLiteral(u"无法读取图片“%1”。").arg(path), kCaption,
                                              MB::OK | MB::ICONINFORMATION);
        return;
      }
      o.Picture = o.Picture.convertToFormat(QImage::Format_ARGB32);
      o.Rect = QRectF(0, 0, 20, std::min(20.0, Band()->Height));
      break;
    }
    case TObjectKind::Barcode: o.Rect = QRectF(0, 0, 40, std::min(10.0, Band()->Height)); o.Lines = {QStringLiteral("[F_ID]")}; break;
    case TObjectKind::QRCode: o.Rect = QRectF(0, 0, 15, std::min(15.0, Band()->Height)); o.Lines = {QStringLiteral("[F_ID]")}; break;
  }
  // Beside the last object of the band when there is room.
  const TReportPage& page = Page();
  const double room = page.PaperWidth() - page.MarginLeft - page.MarginRight;
  double x = 0;
  for (const TReportObject& other : Band()->Objects) x = std::max(x, other.Rect.right());
  // With 190 mm of room and the last object ending at 150, a 30 mm text goes to 150; if that
  // object ended at 170, the text would need 200 and stays at the left edge.
  if (x + o.Rect.width() <= room) o.Rect.moveLeft(x);
  Remember();
  Band()->Objects.push_back(o);
  FObject = int(Band()->Objects.size()) - 1;
  Changed();
}

// Appends the reference to the selected text object, or else creates a text object for it. For
// cdsConsume and F_NAME the reference is [cdsConsume."F_NAME"], so a last line of 姓名： becomes
// 姓名：[cdsConsume."F_NAME"].
void TReportDesignerForm::AddField(const QString& dataSet, const QString& field) {
  const QString ref = QStringLiteral("[%1.\"%2\"]").arg(dataSet, field);
  if (TReportObject* o = Object(); o && o->Kind == TObjectKind::Text) {
    Remember();
    // last() needs a line to exist, and an empty text object has none.
    if (o->Lines.isEmpty()) o->Lines << QString();
    o->Lines.last() += ref;
    Changed();
    return;
  }
  // Into the selected band, else the data band of that dataset, else a new one.
  if (!Band()) {
    // The loop runs on after a match, so of several bands with this dataset the last one is taken.
    // Setting FBand directly is enough, because AddObject ends in Changed, which reloads the
    // panel.
    for (int i = 0; i < int(Page().Bands.size()); ++i)
      if (Page().Bands[size_t(i)].DataSet.compare(dataSet, Qt::CaseInsensitive) == 0) FBand = i;
    if (FBand < 0) {
      AddBand(int(TBandKind::MasterData));
      Band()->DataSet = dataSet;
    }
  }
  AddObject(int(TObjectKind::Text), ref);
}

// Deletes the selected object, or else the selected band with everything in it. With just the page
// selected it does nothing and leaves no undo step.
void TReportDesignerForm::DeleteSelection() {
  TReportBand* b = Band();
  if (!b) return;
  Remember();
  if (Object()) {
    b->Objects.erase(b->Objects.begin() + FObject);
    FObject = -1;
  } else {
    Page().Bands.erase(Page().Bands.begin() + FBand);
    FBand = -1;
  }
  Changed();
}

// Selecting first lets Object() check the indices; bad ones end here without an undo step. Unlike
// a drag, the distance is applied in millimetres as given, with no snapping and no stop at 0.
void TReportDesignerForm::MoveObject(int band, int object, double dx, double dy) {
  Select(band, object);
  if (!Object()) return;
  Remember();
  Object()->Rect.translate(dx, dy);
  Changed();
}

void TReportDesignerForm::ResizeObject(int band, int object, double width, double height) {
  Select(band, object);
  if (!Object()) return;
  Remember();
  Object()->Rect.setSize(QSizeF(width, height));
  Changed();
}

// The height is stored as given; the 1 mm minimum of dragging and of the panel does not apply
// here.
void TReportDesignerForm::ResizeBand(int band, double height) {
  Select(band, -1);
  if (!Band()) return;
  Remember();
  Band()->Height = height;
  Changed();
}

// Returns true once the file is written. On an error the changes still count as unsaved, so done
// will ask about them again.
bool TReportDesignerForm::Save() {
  if (FReport.FileName().isEmpty()) return SaveAs();
  try {
    FReport.SaveToFile(FReport.FileName());
  } catch (const EReportError& e) {
    TMessageBoxHost::Current().MessageBox(this, e.Message(), kCaption, MB::OK | MB::ICONINFORMATION);
    return false;
  }
  FModified = false;
  return true;
}

bool TReportDesignerForm::SaveAs() {
  const QString path = TMessageBoxHost::Current().SaveFileName(this, QStringLiteral(u"保存报表模板"), FReport.FileName(),
                                                               QStringLiteral(u"报表模板 (*.fr3 *.frf)"));
  if (path.isEmpty()) return false;
  // Has to be set before Save, which would otherwise find no name and call SaveAs again.
  FReport.SetFileName(path);
  setWindowTitle(QStringLiteral(u"报表设计 - ") + path);
  return Save();
}

TReportPreviewForm* TReportDesignerForm::ShowPreview() {
  if (!FPreview) {
    FPreview = new TReportPreviewForm(FReport, this);
    FPreview->setAttribute(Qt::WA_DeleteOnClose);
  }
  // Prepares from the same report the designer edits, so unsaved changes show in the preview. When
  // preparing fails the window is closed and the caller gets null.
  if (!FPreview->Preview()->PrepareAndShow()) {
    FPreview->close();
    return nullptr;
  }
  FPreview->show();
  FPreview->raise();
  return FPreview;
}

// Closing the dialog by button, key or window frame ends up here. Returning without the base call
// keeps it open, which happens on Cancel, and on Yes when the save fails or its file dialog is
// cancelled.
void TReportDesignerForm::done(int result) {
  if (FModified) {
    const int answer = TMessageBoxHost::Current().MessageBox(this, QStringLiteral(u"报表模板已修改，是否保存？"), kCaption,
                                                             MB::YESNOCANCEL | MB::ICONQUESTION);
    if (answer == ID::CANCEL) return;
    if (answer == ID::YES && !Save()) return;
  }
  if (FPreview) FPreview->close();
  QDialog::done(result);
}

// ---- Fields and properties ------------------------------------------------

void TReportDesignerForm::FillFields() {
  FFields->clear();
  for (const auto& [name, ds] : FReport.DataSets()) {
    auto* top = new QTreeWidgetItem(FFields, {name});
    // The plain name is kept as user data because a field's label may carry its display label, as
    // in F_NAME（姓名）, which must not get into an expression.
    top->setData(0, Qt::UserRole, name);
    // A dataset name bound to null still gets its heading, without fields.
    if (!ds) continue;
    for (TField* f : ds->FieldList()) {
      const QString label = f->DisplayLabel() == f->FieldName() ? f->FieldName()
                                                                : f->FieldName() + QStringLiteral(u"（%1）").arg(f->DisplayLabel());
      auto* item = new QTreeWidgetItem(top, {label});
      item->setData(0, Qt::UserRole, f->FieldName());
    }
  }
  auto* vars = new QTreeWidgetItem(FFields, {QStringLiteral(u"变量")});
  for (const TReportVariableDef& v : FReport.Template().Variables) {
    auto* item = new QTreeWidgetItem(vars, {v.Name});
    item->setData(0, Qt::UserRole, v.Name);
  }
  for (const char* builtin : {"Page", "TotalPages", "Date", "Time"}) {
    auto* item = new QTreeWidgetItem(vars, {QString::fromLatin1(builtin)});
    item->setData(0, Qt::UserRole, QString::fromLatin1(builtin));
  }
  FFields->expandAll();
}

void TReportDesignerForm::BuildPanel(QWidget* panel) {
  // The pages go in as object, band, page, and LoadPanel selects them by the indices 0, 1 and 2.
  FStack = new QStackedWidget(panel);
  auto* outer = new QVBoxLayout(panel);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(FStack);
  auto apply = [this] { ApplyPanel(); };

  // Objects.
  auto* objectPage = new QWidget(FStack);
  auto* of = new QFormLayout(objectPage);
  edtName = new QLineEdit(objectPage);
  edtName->setObjectName(QStringLiteral("edtName"));
  edtText = new QPlainTextEdit(objectPage);
  edtText->setObjectName(QStringLiteral("edtText"));
  edtText->setFixedHeight(90);
  edtFormat = new QLineEdit(objectPage);
  edtFormat->setObjectName(QStringLiteral("edtFormat"));
  edtFormat->setPlaceholderText(QStringLiteral(u"如 0.00 或 yyyy-mm-dd"));
  cbFont = new QFontComboBox(objectPage);
  cbFont->setObjectName(QStringLiteral("cbFont"));
  cbFont->setEditable(true);
  edtFontSize = new QDoubleSpinBox(objectPage);
  edtFontSize->setObjectName(QStringLiteral("edtFontSize"));
  edtFontSize->setRange(4, 96);
  edtFontSize->setDecimals(1);
  chkBold = new QCheckBox(QStringLiteral(u"粗体"), objectPage);
  chkItalic = new QCheckBox(QStringLiteral(u"斜体"), objectPage);
  auto* style = new QHBoxLayout;
  style->addWidget(chkBold);
  style->addWidget(chkItalic);
  cbAlign = new QComboBox(objectPage);
  cbAlign->setObjectName(QStringLiteral("cbAlign"));
  // The position in this list is cast to THAlign and back, so the order must match that enum.
  cbAlign->addItems({QStringLiteral(u"左对齐"), QStringLiteral(u"居中"), QStringLiteral(u"右对齐")});
  chkWrap = new QCheckBox(QStringLiteral(u"自动换行"), objectPage);
  chkStretch = new QCheckBox(QStringLiteral(u"随内容伸长"), objectPage);
  auto* flow = new QHBoxLayout;
  flow->addWidget(chkWrap);
  flow->addWidget(chkStretch);
  auto* frame = new QHBoxLayout;
  // Position i stands for bit i of the frame mask: left 1, top 2, right 4, bottom 8. Left and
  // bottom together make 9.
  const char16_t* sides[] = {u"左", u"上", u"右", u"下"};
  for (int i = 0; i < 4; ++i) {
    chkFrame[i] = new QCheckBox(QString::fromUtf16(sides[i]), objectPage);
    frame->addWidget(chkFrame[i]);
  }
  edtLeft = MmBox(objectPage);
  edtTop = MmBox(objectPage);
  edtWidth = MmBox(objectPage);
  edtHeight = MmBox(objectPage);
  edtLeft->setObjectName(QStringLiteral("edtLeft"));
  edtWidth->setObjectName(QStringLiteral("edtWidth"));
  of->addRow(QStringLiteral(u"名称："), edtName);
  of->addRow(QStringLiteral(u"内容："), edtText);
  of->addRow(QStringLiteral(u"显示格式："), edtFormat);
  of->addRow(QStringLiteral(u"字体："), cbFont);
  of->addRow(QStringLiteral(u"字号："), edtFontSize);
  of->addRow(QString(), style);
  of->addRow(QStringLiteral(u"对齐："), cbAlign);
  of->addRow(QString(), flow);
  of->addRow(QStringLiteral(u"边框："), frame);
  of->addRow(QStringLiteral(u"左："), edtLeft);
  of->addRow(QStringLiteral(u"上："), edtTop);
  of->addRow(QStringLiteral(u"宽："), edtWidth);
  of->addRow(QStringLiteral(u"高："), edtHeight);
  FStack->addWidget(objectPage);

  // Bands.
  auto* bandPage = new QWidget(FStack);
  auto* bf = new QFormLayout(bandPage);
  edtBandName = new QLineEdit(bandPage);
  edtBandName->setObjectName(QStringLiteral("edtBandName"));
  edtBandHeight = MmBox(bandPage);
  edtBandHeight->setObjectName(QStringLiteral("edtBandHeight"));
  cbBandDataSet = new QComboBox(bandPage);
  cbBandDataSet->setObjectName(QStringLiteral("cbBandDataSet"));
  edtCondition = new QLineEdit(bandPage);
  edtCondition->setObjectName(QStringLiteral("edtCondition"));
  chkNewPage = new QCheckBox(QStringLiteral(u"从新页开始"), bandPage);
  bf->addRow(QStringLiteral(u"名称："), edtBandName);
  bf->addRow(QStringLiteral(u"高度："), edtBandHeight);
  bf->addRow(QStringLiteral(u"数据集："), cbBandDataSet);
  bf->addRow(QStringLiteral(u"分组条件："), edtCondition);
  bf->addRow(QString(), chkNewPage);
  FStack->addWidget(bandPage);

  // The page.
  auto* pagePage = new QWidget(FStack);
  auto* pf = new QFormLayout(pagePage);
  edtTitle = new QLineEdit(pagePage);
  edtTitle->setObjectName(QStringLiteral("edtTitle"));
  pf->addRow(QStringLiteral(u"报表标题："), edtTitle);
  // Width, height, then the left, top, right and bottom margins: LoadPanel and ApplyPanel go
  // through edtPage in this same order.
  const char16_t* labels[] = {u"纸宽：", u"纸高（0 为卷纸）：", u"左边距：", u"上边距：", u"右边距：", u"下边距："};
  for (int i = 0; i < 6; ++i) {
    edtPage[i] = MmBox(pagePage, 5000);
    pf->addRow(QString::fromUtf16(labels[i]), edtPage[i]);
  }
  chkLandscape = new QCheckBox(QStringLiteral(u"横向"), pagePage);
  pf->addRow(QString(), chkLandscape);
  FStack->addWidget(pagePage);

  // Passing this as the receiver lets ApplyPanel learn the editor from sender(). textEdited reacts
  // to typing alone, while the signals connected below also fire when LoadPanel sets a value.
  for (QLineEdit* e : {edtName, edtFormat, edtBandName, edtCondition, edtTitle})
    connect(e, &QLineEdit::textEdited, this, apply);
  connect(edtText, &QPlainTextEdit::textChanged, this, apply);
  connect(cbFont, &QFontComboBox::currentTextChanged, this, apply);
  for (QCheckBox* c : {chkBold, chkItalic, chkWrap, chkStretch, chkNewPage, chkLandscape, chkFrame[0], chkFrame[1],
                       chkFrame[2], chkFrame[3]})
    connect(c, &QCheckBox::toggled, this, apply);
  connect(cbAlign, &QComboBox::currentIndexChanged, this, apply);
  connect(cbBandDataSet, &QComboBox::currentIndexChanged, this, apply);
  for (QDoubleSpinBox* s : {edtFontSize, edtLeft, edtTop, edtWidth, edtHeight, edtBandHeight, edtPage[0], edtPage[1],
                            edtPage[2], edtPage[3], edtPage[4], edtPage[5]})
    connect(s, &QDoubleSpinBox::valueChanged, this, apply);
}

// Shows the page that fits the selection: object first, then band, then the report page. The flag
// stays up throughout, since each value set may signal a change and ApplyPanel would then write
// half loaded editors into the template.
void TReportDesignerForm::LoadPanel() {
  FLoading = true;
  if (const TReportObject* o = Object()) {
    FStack->setCurrentIndex(0);
    edtName->setText(o->Name);
    const bool text = o->Kind == TObjectKind::Text || o->Kind == TObjectKind::Barcode || o->Kind == TObjectKind::QRCode;
    edtText->setEnabled(text);
    // Replacing the text would throw the cursor back to the start, so equal text is left alone.
    if (edtText->toPlainText() != o->Lines.join(u'\n')) edtText->setPlainText(o->Lines.join(u'\n'));
    edtFormat->setText(o->Format);
    cbFont->setCurrentText(o->Font.Family);
    edtFontSize->setValue(o->Font.Size);
    chkBold->setChecked(o->Font.Bold);
    chkItalic->setChecked(o->Font.Italic);
    cbAlign->setCurrentIndex(int(o->HAlign));
    chkWrap->setChecked(o->WordWrap);
    chkStretch->setChecked(o->Stretch);
    for (int i = 0; i < 4; ++i) chkFrame[i]->setChecked(o->Frame & (1u << i));
    edtLeft->setValue(o->Rect.left());
    edtTop->setValue(o->Rect.top());
    edtWidth->setValue(o->Rect.width());
    edtHeight->setValue(o->Rect.height());
  } else if (const TReportBand* b = Band()) {
    FStack->setCurrentIndex(1);
    edtBandName->setText(b->Name);
    edtBandHeight->setValue(b->Height);
    cbBandDataSet->clear();
    cbBandDataSet->addItem(QString());
    for (const auto& [name, ds] : FReport.DataSets()) cbBandDataSet->addItem(name);
    for (const TReportDataSetDef& d : FReport.Template().DataSets)
      if (cbBandDataSet->findText(d.Name) < 0) cbBandDataSet->addItem(d.Name);
    // A name that is neither bound nor in the template is still offered; otherwise no entry would
    // match and the next edit in the panel would erase the band's dataset.
    if (cbBandDataSet->findText(b->DataSet) < 0) cbBandDataSet->addItem(b->DataSet);
    cbBandDataSet->setCurrentIndex(cbBandDataSet->findText(b->DataSet));
    const bool data = b->Kind == TBandKind::MasterData || b->Kind == TBandKind::DetailData;
    cbBandDataSet->setEnabled(data);
    edtCondition->setText(b->Condition);
    edtCondition->setEnabled(b->Kind == TBandKind::GroupHeader);
    chkNewPage->setChecked(b->StartNewPage);
  } else {
    FStack->setCurrentIndex(2);
    const TReportPage& p = Page();
    edtTitle->setText(FReport.Template().Title);
    const double values[] = {p.Width, p.Height, p.MarginLeft, p.MarginTop, p.MarginRight, p.MarginBottom};
    for (int i = 0; i < 6; ++i) edtPage[i]->setValue(values[i]);
    chkLandscape->setChecked(p.Landscape);
  }
  FLoading = false;
}

// Writes all editors of the shown page, not just the changed one, so LoadPanel must have filled
// each of them for the current selection.
void TReportDesignerForm::ApplyPanel() {
  if (FLoading) return;
  // One undo step per editor and selection, however many keys it takes.
  QObject* editor = sender();
  // The address just tells one target from another and is not followed later.
  const void* target = Object() ? static_cast<const void*>(Object()) : Band() ? static_cast<const void*>(Band()) : &Page();
  // Typing three letters into the name makes one undo step; going on to the height box, or
  // selecting something else, starts another. The state is stored before the writing below.
  if (editor != FLastEditor || target != FLastTarget || FUndo.empty()) Remember();
  FLastEditor = editor;
  FLastTarget = target;
  // Needed besides Remember: after a save, further typing in the same editor makes no new undo
  // step but is unsaved again.
  FModified = true;
  if (TReportObject* o = Object()) {
    o->Name = edtName->text();
    const QString text = edtText->toPlainText();
    // Splitting an empty text would give one empty line, so it becomes an empty list instead.
    // Pictures and shapes have the editor disabled and keep their lines.
    if (edtText->isEnabled()) o->Lines = text.isEmpty() ? QStringList() : text.split(u'\n');
    o->Format = edtFormat->text();
    o->Font.Family = cbFont->currentText();
    o->Font.Size = edtFontSize->value();
    o->Font.Bold = chkBold->isChecked();
    o->Font.Italic = chkItalic->isChecked();
    o->HAlign = THAlign(cbAlign->currentIndex());
    o->WordWrap = chkWrap->isChecked();
    o->Stretch = chkStretch->isChecked();
    o->Frame = 0;
    for (int i = 0; i < 4; ++i)
      if (chkFrame[i]->isChecked()) o->Frame |= 1u << i;
    o->Rect = QRectF(edtLeft->value(), edtTop->value(), edtWidth->value(), edtHeight->value());
  } else if (TReportBand* b = Band()) {
    b->Name = edtBandName->text();
    // Keeps the band tall enough to see and grab while the box passes through 0 during typing.
    b->Height = std::max(1.0, edtBandHeight->value());
    b->DataSet = cbBandDataSet->currentText();
    b->Condition = edtCondition->text();
    b->StartNewPage = chkNewPage->isChecked();
  } else {
    TReportPage& p = Page();
    FReport.Template().Title = edtTitle->text();
    double* values[] = {&p.Width, &p.Height, &p.MarginLeft, &p.MarginTop, &p.MarginRight, &p.MarginBottom};
    for (int i = 0; i < 6; ++i) *values[i] = edtPage[i]->value();
    // Guards the paper width against small values while a number is being typed; the box itself
    // keeps showing what was entered.
    p.Width = std::max(10.0, p.Width);
    p.Landscape = chkLandscape->isChecked();
  }
  // Changed would reload the panel under the user's cursor and clear FLastEditor, making each key
  // an undo step of its own.
  FCanvas->Relayout();
}
