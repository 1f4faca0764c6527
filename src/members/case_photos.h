// A member's case photos kept as files: one folder per member (the program
// folder, then LocalPhotoPath directly followed by the member id), each
// file one photo.
#pragma once
#include <QString>
#include <QStringList>

namespace CasePhotos {

// The member's folder; empty for an id that would name a folder elsewhere
// (a path separator, "." or "..") or an empty id.
QString Folder(const QString& aClientID);
// The files of the folder by name; none when it does not exist.
QStringList Files(const QString& aClientID);
// Copies aSource under its own name into the folder (made when missing),
// replacing a file of that name; the copy's path, empty on failure.
QString Import(const QString& aClientID, const QString& aSource);
// Removes the photo aFileName (a bare file name) of the folder; false when
// it could not be removed.
bool Remove(const QString& aClientID, const QString& aFileName);
// The list's columns for aCount files: (count div 3) + 1.
inline int ColumnCount(int aCount) { return aCount / 3 + 1; }

}  // namespace CasePhotos
