// The editor area's temporary files: the listing cache's clean-up deletes those that no open
// document is kept in, the area's end deletes them all, and only files that lie directly in the
// private temporary folder are ever deleted.
#include "app/editor_area/editor_temp_files.h"
#include "platform/system/temp_files.h"
#include "support/temp_tree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

void Touch(const QString& File)
{
    QDir().mkpath(QFileInfo(File).absolutePath());
    QFile f(File);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << File.toStdString();
}

} // namespace

TEST(EditorTempFiles, TheCleanUpKeepsOpenDocumentsAndTheEndDeletesTheRest)
{
    TTempTree tree;
    const QString tempFolder = win::GetTempPath();
    ASSERT_FALSE(tempFolder.isEmpty());
    const QString document = tempFolder + "~ED-open-document.html";
    const QString preview = tempFolder + "preview-direct.html";
    const QString nested = tempFolder + "sub-of-temp-files-test/preview.html";
    const QString elsewhere = tree.Path("preview.html");
    for (const QString& file : {document, preview, nested, elsewhere})
        Touch(file);
    {
        TEditorTempFiles files([&](const QString& File) { return File == document; });
        for (const QString& file : {document, preview, nested, elsewhere})
            files.Add(file);
        files.DeleteUnused();
        EXPECT_TRUE(QFile::exists(document));
        EXPECT_FALSE(QFile::exists(preview));
        EXPECT_TRUE(files.Contains(document));
        EXPECT_FALSE(files.Contains(preview));
        EXPECT_EQ(files.Files(), QStringList({document}));
    }
    EXPECT_FALSE(QFile::exists(document));
    for (const QString& kept : {nested, elsewhere})
        EXPECT_TRUE(QFile::exists(kept)) << kept.toStdString();
    QDir(tempFolder + "sub-of-temp-files-test").removeRecursively();
}
