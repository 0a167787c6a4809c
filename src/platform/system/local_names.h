// InspectLocalName and ReplaceFileWith: what a local name stands for, and a file put in another's
// place. Names are text passed through EncodeName.
#pragma once

#include <QString>

enum TLocalNameKind {
    lnNothing,         // no entry of that name
    lnPlainFile,       // a plain file
    lnOther,           // a folder, device, fifo or socket
    lnLinkToPlainFile, // a symbolic link that leads (through any number of links) to a plain file
    lnLinkToOther,     // a symbolic link that leads to something else
    lnLinkToNothing,   // a symbolic link that leads nowhere
};

struct TLocalName {
    TLocalNameKind Kind = lnNothing;
    // The plain file the name stands for: the name itself, or the real path a link leads to.
    QString PlainFile;
    // The permission bits of that plain file.
    unsigned Mode = 0;
};

TLocalName InspectLocalName(const QString& Name);

// The permission bits a new file gets: 0666 less the umask.
unsigned NewFileMode();

// Gives the file From the permission bits Mode and renames it over To; false with errno set.
bool ReplaceFileWith(const QString& From, const QString& To, unsigned Mode);
