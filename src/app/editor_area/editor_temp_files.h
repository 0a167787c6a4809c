// TEditorTempFiles: the editor area's temporary local files that stand for server files: the
// "~ED" copies of documents edited from the server, previews and downloaded pictures.
#pragma once

#include "session/editor_temp_files.h"

#include <QStringList>
#include <functional>
#include <set>

// Only files that lie directly in the private temporary folder are ever deleted. GUI thread only.
class TEditorTempFiles : public IEditorTempFiles {
public:
    // InUse tells whether an open document is kept in a file.
    explicit TEditorTempFiles(std::function<bool(const QString& File)> InUse);
    // Deletes them all: the area and its documents go.
    ~TEditorTempFiles() override;
    TEditorTempFiles(const TEditorTempFiles&) = delete;
    TEditorTempFiles& operator=(const TEditorTempFiles&) = delete;

    void Add(const QString& File);
    // The files, sorted.
    QStringList Files() const;

    bool Contains(const QString& LocalFile) const override;
    void DeleteUnused() override;

private:
    static void Delete(const QString& File);

    std::function<bool(const QString& File)> inUse_;
    std::set<QString> files_;
};
