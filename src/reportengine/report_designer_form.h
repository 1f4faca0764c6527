// The template designer: bands and objects placed with the mouse, their
// properties in a panel, the fields of the bound datasets to pick from,
// undo, save and a preview on the bound datasets.
#pragma once
#include <QByteArray>
#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <vector>

class TReport;
class TDesignCanvas;
class TReportPreviewForm;
struct TReportBand;
struct TReportObject;
struct TReportPage;
class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QTreeWidget;

class TReportDesignerForm;

// The page being designed: bands stacked under their captions, objects in
// them. Dragging moves an object, its lower right corner resizes it, a
// band's lower edge sets the band's height.
class TDesignCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit TDesignCanvas(TReportDesignerForm& form);
  static constexpr double Scale = 4;  // pixels a millimetre
  static constexpr int Caption = 18;  // height of a band's caption strip
  QRect BandRect(int band) const;     // the band's area, below its caption
  QRect ObjectRect(int band, int object) const;
  void Relayout();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  enum class TDrag { None, Move, Resize, Band };
  TReportDesignerForm& F;
  TDrag FDrag = TDrag::None;
  QPoint FPress;
  QRectF FStart;  // the object's rectangle, or the band's height in width
  bool FRemembered = false;
};

class TReportDesignerForm : public QDialog {
  Q_OBJECT
 public:
  explicit TReportDesignerForm(TReport& report, QWidget* parent = nullptr);
  ~TReportDesignerForm() override;

  // Opens the designer on the report, modally.
  static void Design(TReport& report, QWidget* parent = nullptr);

  // The selection: a band (object -1) or an object of it; band -1: none.
  void Select(int band, int object);
  int SelectedBand() const { return FBand; }
  int SelectedObject() const { return FObject; }
  TReportBand* Band();
  TReportObject* Object();
  TReportPage& Page();

  // Editing steps (each one undoable).
  void AddBand(int kind);  // a TBandKind
  void AddObject(int kind, const QString& text = QString());  // a TObjectKind, in the selected band
  void AddField(const QString& dataSet, const QString& field);
  void DeleteSelection();
  void MoveObject(int band, int object, double dx, double dy);
  void ResizeObject(int band, int object, double width, double height);
  void ResizeBand(int band, double height);
  void Undo();
  bool CanUndo() const { return !FUndo.empty(); }
  bool Modified() const { return FModified; }

  // Saving: to the report's file, or to one the operator chooses.
  bool Save();
  bool SaveAs();
  // Prepares on the bound datasets and shows the preview beside the designer.
  TReportPreviewForm* ShowPreview();

  // Before a change: remembers the template for undo.
  void Remember();
  // After a change: the canvas and the property panel follow.
  void Changed();

  TDesignCanvas* Canvas() const { return FCanvas; }
  QTreeWidget* FieldTree() const { return FFields; }
  QPlainTextEdit* TextEdit() const { return edtText; }

 protected:
  void done(int result) override;

 private:
  void BuildPanel(QWidget* panel);
  void LoadPanel();
  void ApplyPanel();
  void FillFields();

  TReport& FReport;
  int FPageIndex = 0;
  int FBand = -1;
  int FObject = -1;
  std::vector<QByteArray> FUndo;
  bool FModified = false;
  bool FLoading = false;
  QObject* FLastEditor = nullptr;  // the panel's editor of the last undo step
  const void* FLastTarget = nullptr;
  TDesignCanvas* FCanvas = nullptr;
  QPointer<TReportPreviewForm> FPreview;
  QTreeWidget* FFields = nullptr;
  QAction* actUndo = nullptr;

  // Property panel.
  QStackedWidget* FStack = nullptr;
  QLineEdit* edtName = nullptr;
  QPlainTextEdit* edtText = nullptr;
  QLineEdit* edtFormat = nullptr;
  QFontComboBox* cbFont = nullptr;
  QDoubleSpinBox* edtFontSize = nullptr;
  QCheckBox* chkBold = nullptr;
  QCheckBox* chkItalic = nullptr;
  QComboBox* cbAlign = nullptr;
  QCheckBox* chkWrap = nullptr;
  QCheckBox* chkStretch = nullptr;
  QCheckBox* chkFrame[4] = {};
  QDoubleSpinBox* edtLeft = nullptr;
  QDoubleSpinBox* edtTop = nullptr;
  QDoubleSpinBox* edtWidth = nullptr;
  QDoubleSpinBox* edtHeight = nullptr;
  QLineEdit* edtBandName = nullptr;
  QDoubleSpinBox* edtBandHeight = nullptr;
  QComboBox* cbBandDataSet = nullptr;
  QLineEdit* edtCondition = nullptr;
  QCheckBox* chkNewPage = nullptr;
  QDoubleSpinBox* edtPage[6] = {};  // width, height, margins left, top, right, bottom
  QCheckBox* chkLandscape = nullptr;
  QLineEdit* edtTitle = nullptr;
};
