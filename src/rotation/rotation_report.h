// The prints of the rotation's report windows: a template of the program's
// Report folder with the window's datasets bound and its text objects set,
// shown in the preview (or handed to the replaceable shower of tests).
#pragma once
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QWidget;
class TClientDataSet;
class TReport;

using TRotationReportShower = std::function<void(TReport&)>;
// Installs the shower (empty: the preview) and answers the one replaced.
TRotationReportShower SetRotationReportShower(TRotationReportShower shower);

// Loads "Report/<file>" of the program folder; false after its message.
bool ShowRotationReport(const QString& file, const std::vector<std::pair<QString, TClientDataSet*>>& dataSets,
                        const std::vector<std::pair<QString, QString>>& texts, QWidget* owner);

// Saves the grid's dataset as a spreadsheet file the operator chooses.
void ExportRotationGrid(TClientDataSet* dataSet, const QString& defaultName, QWidget* owner);
