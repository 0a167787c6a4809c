// InspectLocalName and ReplaceFileWith.
#include "platform/system/local_names.h"

#include "platform/system/name_encoding.h"

#include <cstdlib>
#include <cstdio>
#include <sys/stat.h>

TLocalName InspectLocalName(const QString& Name)
{
    TLocalName result;
    const QByteArray name = EncodeName(Name);
    struct stat st;
    // lstat sees a link itself rather than what it leads to; when it fails, the result stays
    // lnNothing.
    if (::lstat(name.constData(), &st) != 0)
        return result;
    if (!S_ISLNK(st.st_mode)) {
        result.Kind = S_ISREG(st.st_mode) ? lnPlainFile : lnOther;
        result.PlainFile = Name;
        // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
        // type bits.
        result.Mode = st.st_mode & 07777;
        return result;
    }
    // stat follows the whole chain of links; when it fails, the link leads nowhere.
    if (::stat(name.constData(), &st) != 0) {
        result.Kind = lnLinkToNothing;
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.Kind = lnLinkToOther;
        return result;
    }
    // PlainFile becomes the real path of the target.
    char* real = ::realpath(name.constData(), nullptr);
    if (!real) {
        result.Kind = lnLinkToOther;
        return result;
    }
    result.Kind = lnLinkToPlainFile;
    result.PlainFile = DecodeName(QByteArray(real));
    result.Mode = st.st_mode & 07777;
    std::free(real);
    return result;
}

unsigned NewFileMode()
{
    // The umask can only be read by setting it, so it is set to 0 and then restored. With umask
    // 022 the result is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool ReplaceFileWith(const QString& From, const QString& To, unsigned Mode)
{
    const QByteArray from = EncodeName(From);
    // chmod runs before the rename, so To never shows the old bits on the new content. When chmod
    // fails, no rename happens.
    return ::chmod(from.constData(), mode_t(Mode)) == 0 && std::rename(from.constData(), EncodeName(To).constData()) == 0;
}
