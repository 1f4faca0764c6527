// Stored rows behind a grid of tick columns (switch patterns, broadcast
// settings): the grid is keyed by F_NO, the rows by F_AUTOID.
#pragma once
#include <QString>
#include <functional>
#include <vector>

class TClientDataSet;
class TFieldDefs;

// The grid closed and its fields started anew: F_NO, F_TYPE and F_SHOPID;
// the caller adds the rest and creates it.
TFieldDefs& StartTickGrid(TClientDataSet* aGrid);

// The grid filled anew from the rows, quietly, with no change logged: a grid
// row a row, its F_NO from the row's F_AUTOID and the rest written by aRead
// from the current row.
void FillTickGrid(TClientDataSet* aGrid, TClientDataSet* aRows, const std::function<void()>& aRead);

// The rows follow the grid: rows gone from it are deleted; each grid row's
// row is edited, or appended with its number and aShopID (when given), then
// written by aWrite from the grid's current row and the indices of its ticked
// columns (aColumn(i) == 1, i < aColumns), and posted.
void ApplyTickGrid(TClientDataSet* aGrid, TClientDataSet* aRows, int aColumns,
                   const std::function<QString(int)>& aColumn, const QString& aShopID,
                   const std::function<void(const std::vector<int>& aTicked)>& aWrite);
