// The text form of the user's registry: a regedit export ("REGEDIT4") of the HKEY_CURRENT_USER tree.
//
//   REGEDIT4
//   ; The settings end with the line "; End of settings"; without it the file was cut short.
//
//   [HKEY_CURRENT_USER\Software\Tarnwick Software\Internet\Profiles\Home]
//   "HostName"="ftp.example.org"
//   "Password"=hex(1):41,00,0d,00,00,00
//   "Count"=dword:0000000a
//   "Key Map"=hex:4d,65,72
//
//   ; End of settings
//
// The file is UTF-8. Every key gets a section, subkeys after their parent in enumeration order,
// values in their order. Names and texts are quoted with "\" before "\" and '"'; "@" names the
// default value. A REG_SZ text that has control characters (NUL, CR, LF ...) or lone surrogates
// is written as hex(1): its UTF-16 units, low byte first, and a closing zero unit, exactly as the
// registry holds it; any other value that is not a plain text or a four-byte REG_DWORD is written
// as hex(<type>): its bytes. So every value comes back exactly as it was saved.
//
// The reader also takes a byte order mark, CR LF line ends, blank lines, ";" comment lines and
// hex lists continued on the next line after a closing "\".
//
// The file says where it ends: the line after "REGEDIT4" promises a closing line, which is the
// file's last. A file that makes the promise and lacks the closing line was cut short; a file
// without the promise (written by older versions, or by regedit) is read as it is.
//
// A damaged file is read as far as it can be: a line that cannot be read is left out and the
// reader goes on with the next one, so every key and value before and after it is kept. The values
// below a key line that cannot be read are left out with it, as is the last line of a file cut
// short when it breaks off before its line end. No damage moves values into another key: below a
// line left out that may have been a key line (it names HKEY_ or ends with "]", holds control
// characters, is longer than 1024 bytes, or holds a whole value with more after it), the values
// up to the next key line are left out, named in the problem of their run. A value read after a
// line left out in its key, or below a second key line of one key, never replaces a value of
// that name read before: then it and the values read with it since are left out in the same way.
#pragma once

#include "platform/registry/hive.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Lines First to Last (1-based) that the reader left out, and the first problem it met there.
struct THiveDroppedLines {
    int First = 0;
    int Last = 0;
    QString Problem;
    bool operator==(const THiveDroppedLines&) const = default;
};

// What the reader made of a registry file.
struct THiveText {
    // Every key and value that could be read.
    THiveKey Root;
    // The lines left out, in file order.
    QList<THiveDroppedLines> Dropped;
    // The file was cut short: it promises its closing line and does not end with it.
    bool Cut = false;
    // The number of lines the text has.
    int Lines = 0;

    bool Damaged() const { return Cut || !Dropped.isEmpty(); }
};

// Reads a registry file into the tree of HKEY_CURRENT_USER (whose own name is empty).
THiveText ReadHiveText(const QByteArray& Text);

// Writes the tree of HKEY_CURRENT_USER as a registry file, with its promise and closing line;
// ReadHiveText gives it back.
QByteArray WriteHiveText(const THiveKey& Root);
