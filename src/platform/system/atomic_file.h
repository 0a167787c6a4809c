// WriteFileAtomically and ReplaceFile: replace a file's content so that readers see the old or
// the new file whole.
#pragma once

#include <QByteArray>
#include <QString>

// Writes Data to a new private file (mode 0600) beside FileName, flushes it to the disk, renames
// it over FileName and flushes the folder. On failure FileName is untouched and the new file
// removed. Returns 0 or the errno of the step that failed.
int WriteFileAtomically(const QString& FileName, const QByteArray& Data);

// The same for the encoded path Target, the new file taking the permission bits Mode. With
// KeepOwner the new file first takes the owner and group of the file Target names; EPERM tells
// that they cannot be given to it.
int ReplaceFile(const QByteArray& Target, const QByteArray& Data, unsigned Mode, bool KeepOwner = false);

// The folder part of an encoded path: "/" for an entry of the root, "." for a bare name.
QByteArray FolderPartOf(const QByteArray& Path);
