// TFtpDirInfo.
#include "ftp/listing/dir_info.h"

#include "ftp/listing/listing_texts.h"
#include "platform/system/name_encoding.h"

TFtpDirInfo::TFtpDirInfo(TListingTexts& Texts, QByteArrayView NameBytes, QByteArrayView LineBytes, quint32 Attributes)
    : texts_(&Texts), attributes_(Attributes), nameStart_(Texts.Add(NameBytes)), nameLength_(quint32(NameBytes.size())),
      lineStart_(Texts.Add(LineBytes)), lineLength_(quint32(LineBytes.size()))
{
}

QString TFtpDirInfo::Name() const
{
    return texts_->Text(nameStart_, nameLength_);
}

void TFtpDirInfo::SetName(const QString& Name)
{
    const QByteArray bytes = EncodeName(Name);
    nameStart_ = texts_->Add(bytes);
    nameLength_ = quint32(bytes.size());
}

QString TFtpDirInfo::Attributes() const
{
    return texts_->Attributes(attributes_);
}

void TFtpDirInfo::SetAttributes(const QString& Attributes)
{
    attributes_ = texts_->AddAttributes(Attributes);
}

QString TFtpDirInfo::Line() const
{
    return texts_->Text(lineStart_, lineLength_);
}

bool TFtpDirInfo::IsDirectory() const
{
    const QString& attributes = texts_->Attributes(attributes_);
    return attributes.startsWith(u'd') || attributes.startsWith(u'l');
}
