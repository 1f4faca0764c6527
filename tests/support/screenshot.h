// Screenshots of the windows under test, saved in the test output folder so
// that they can be looked at.
#pragma once
#include <QString>

class QWidget;
class TDatabase;

// The test output folder: WEXO_TEST_OUTPUT, else test-output in the build
// tree; made when missing.
QString TestOutputFolder();

// Saves the window as <folder>/screenshots/<name>.png and answers the path
// (empty when it could not be written).
QString SaveScreenshot(QWidget* aWindow, const QString& aName);

// The same for a suite whose server is on aDb: saved from SQLite only (the
// PostgreSQL twin shows the same window); empty otherwise.
QString SaveScreenshot(const TDatabase& aDb, QWidget* aWindow, const QString& aName);
