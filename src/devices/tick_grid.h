// Stored rows behind a grid of tick columns (switch patterns, broadcast
// settings): the grid is keyed by F_NO, the rows by F_AUTOID.
#pragma once
#include <QString>
#include <functional>
#include <vector>

class TClientDataSet;

// The rows follow the grid: rows gone from it are deleted; each grid row's
// row is edited, or appended with its number and aShopID (when given), then
// written by aWrite from the grid's current row and the indices of its ticked
// columns (aColumn(i) == 1, i < aColumns), and posted.
void ApplyTickGrid(TClientDataSet* aGrid, TClientDataSet* aRows, int aColumns,
                   const std::function<QString(int)>& aColumn, const QString& aShopID,
                   const std::function<void(const std::vector<int>& aTicked)>& aWrite);
