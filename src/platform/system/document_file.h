// SaveDocumentFile: writes a document the user edits so that the file stays the one the user had.
#pragma once

#include <QByteArray>
#include <QString>

// Makes Data the content of FileName. A symbolic link is followed to the file it names (the link
// stays a link); a new file gets 0666 less the umask. An existing plain file is replaced whole by
// a new one renamed over it (ReplaceFile) when the new one can keep its permission bits, owner
// and group; a file with more than one name, in a folder the user cannot write, or whose owner
// cannot be kept is written in place instead, and when that write fails part-way its old content
// is written back. Anything but a plain file (a folder, pipe, device or socket) is refused
// untouched. Raises EFCreateError with a message that names the file and says why.
void SaveDocumentFile(const QString& FileName, const QByteArray& Data);
