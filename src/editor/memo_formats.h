// The clipboard formats the editor reads besides plain text: "HTML Format" (registered at
// start-up) and the document text its HTML becomes.
#pragma once

#include "editor/document/text_encoding.h"

#include <QByteArray>
#include <QString>

// The id of "HTML Format".
unsigned HtmlFormat();
// The HTML of an "HTML Format" block, from UTF-8 into a document's encoding; empty when the block
// holds none.
QByteArray HtmlAsDocumentText(const QByteArray& Block, TTextEncoding Encoding);
// The text of a clipboard or drop block, up to its first NUL.
QByteArray UpToNul(const QByteArray& Block);
// The UTF-16 text of a clipboard or drop block, up to its first NUL character (an odd last byte
// is dropped).
QString WideUpToNul(const QByteArray& Block);

