// TFtpDirInfo.
#include "ftp/listing/dir_info.h"

#include "ftp/listing/listing_texts.h"
#include "platform/system/name_encoding.h"

// The name bytes are stored among the texts, and nameStart_ keeps where they begin.
TFtpDirInfo::TFtpDirInfo(TListingTexts& Texts, QByteArrayView NameBytes, quint32 Attributes)
    : attributes_(Attributes), link_(0), nameStart_(Texts.Add(NameBytes)), nameLength_(quint32(NameBytes.size()))
{
}

// For a link, nameStart_ holds the link's number from AddLink rather than a byte position. The
// whole line is kept along with where the name begins in it.
TFtpDirInfo::TFtpDirInfo(TListingTexts& Texts, QByteArrayView Line, qsizetype NameStart, qsizetype NameLength,
                         quint32 Attributes)
    : attributes_(Attributes), link_(1), nameStart_(Texts.AddLink(Line, NameStart)), nameLength_(quint32(NameLength))
{
}

QString TFtpDirInfo::Name(const TListingTexts& Texts) const
{
    // A link's number is first turned into the position of its name inside the stored line.
    return Texts.Text(link_ ? Texts.LinkNameStart(nameStart_) : nameStart_, nameLength_);
}

void TFtpDirInfo::SetName(TListingTexts& Texts, const QString& Name)
{
    const QByteArray bytes = EncodeName(Name);
    const quint32 start = Texts.Add(bytes);
    // A link keeps its line; the name is no longer a part of it.
    nameStart_ = link_ ? Texts.AddRenamedLink(nameStart_, start) : start;
    // The length counts the encoded bytes, not the characters of Name.
    nameLength_ = quint32(bytes.size());
}

QString TFtpDirInfo::Attributes(const TListingTexts& Texts) const
{
    return Texts.Attributes(attributes_);
}

void TFtpDirInfo::SetAttributes(TListingTexts& Texts, const QString& Attributes)
{
    // Each call stores its text anew and keeps the returned number in the 31-bit field.
    attributes_ = Texts.AddAttributes(Attributes);
}

QString TFtpDirInfo::Line(const TListingTexts& Texts) const
{
    // Only a link keeps its listing line; every other entry gives an empty string.
    return link_ ? Texts.LinkLine(nameStart_) : QString();
}

bool TFtpDirInfo::IsDirectory(const TListingTexts& Texts) const
{
    const QString& attributes = Texts.Attributes(attributes_);
    // Only the first character counts: "drwxr-xr-x" and "lrwxrwxrwx" give true, "-rw-r--r--" gives
    // false.
    return attributes.startsWith(u'd') || attributes.startsWith(u'l');
}
