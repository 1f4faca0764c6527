// The template reports of one folder under the program ("Report/单价分类",
// "Report/营业分类"): the sorted list of "*.fr*" files, and the chosen one
// shown in one of two previews by its engine: ".fr3" (any case) on the
// newer with the variables "ShopID" and "DateTime" and the dataset
// "frxDBDataset", the older ones with the memos "StartDate" and "EndDate"
// and the dataset "frDBDataSet1". The designer, the default template and
// the report assistant work on the same dataset.
#pragma once
#include <QString>
#include <memory>

class QComboBox;
class QWidget;
class TClientDataSet;
class TReport;
class TReportPreview;

class TTemplateReportPane {
 public:
  // The previews are made as children of aOwner, the older one hidden.
  TTemplateReportPane(QWidget* aOwner, const QString& aFolder, TClientDataSet* aData, const QString& aDataName);
  ~TTemplateReportPane();

  static bool IsNewerTemplate(const QString& aName);
  // Fills the box with the folder's templates, the first chosen.
  void ListTemplates(QComboBox* aBox) const;

  // The texts a template gets: the shop box's text, the period read
  // (newer engine) and the date edits' texts (older engine).
  struct TTexts {
    QString shop, start, end, editStart, editEnd;
  };
  // Loads the template with the texts; false without a name.
  bool Load(const QString& aName, const TTexts& aTexts);
  // Loads it and shows it on the preview of its engine.
  void Show(const QString& aName, const TTexts& aTexts);
  // Prints what the visible preview shows.
  void Print();
  void Design(const QString& aName, const TTexts& aTexts);
  // "生成模板": a default template over the dataset, in the designer.
  void MakeDefaultTemplate();
  // "报表助手": the one assistant, the dataset added when it is made.
  void ShowAssistant();

  TReport* Report() const { return FReport.get(); }
  TReportPreview* frxPreview1 = nullptr;
  TReportPreview* frPreview1 = nullptr;

 private:
  QWidget* FOwner;
  QString FFolder;
  TClientDataSet* FData;
  QString FDataName;
  std::unique_ptr<TReport> FReport;
};
