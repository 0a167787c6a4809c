// TSearchThread: reading the cached listings, detecting their format once, matching each line.
#include "session/search_thread.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/string_list.h"
#include "session/search_results.h"

#include <QFileInfo>

// The base is built with true and Start is called only at the end, so the thread runs only once
// the cache copy and the lower priority are set, and only when CreateSuspended is false.
TSearchThread::TSearchThread(bool CreateSuspended, int CaseIndex, const QString& Mask,
                             const std::map<QString, QString>& DirResultList, ISearchResults& Results)
    : TThread(true), mask_(Mask), caseIndex_(CaseIndex), cache_(DirResultList), results_(Results)
{
    SetPriority(tpLower);
    if (!CreateSuspended)
        Start();
}

TSearchThread::TSearchThread(bool CreateSuspended, int CaseIndex, const QString& Folder, const QString& Mask,
                             const std::map<QString, QString>& DirResultList, ISearchResults& Results)
    : TThread(true), mask_(Mask), caseIndex_(CaseIndex), results_(Results)
{
    // Only Folder's entry is copied: a folder with no cached listing leaves cache_ empty, so
    // Execute reports just Start and Finish.
    if (const auto entry = DirResultList.find(Folder); entry != DirResultList.end())
        cache_.insert(*entry);
    SetPriority(tpLower);
    if (!CreateSuspended)
        Start();
}

TSearchThread::~TSearchThread()
{
    // Terminate comes before WaitFor so the loops, which test Terminated between files and lines,
    // end early instead of reading every remaining listing.
    Terminate();
    WaitFor();
}

void TSearchThread::Execute()
{
    // Reset on each run, so a format judged in an earlier run is not carried over.
    detectedFormat_ = lfUnknown;
    Synchronize([this] { results_.Start(mask_); });
    // std::map keeps its keys sorted, so folders are searched in the order of their names.
    for (const auto& [folder, cacheFile] : cache_) {
        if (Terminated())
            break;
        SearchCacheFile(cacheFile, folder);
    }
    // Reached after a break as well, so the list always hears the end.
    Synchronize([this] { results_.Finish(); });
}

void TSearchThread::SearchCacheFile(const QString& CacheFile, const QString& FolderName)
{
    // A cache file deleted since the copy is skipped with no folder notice.
    if (!QFileInfo::exists(CacheFile))
        return;
    Synchronize([this, &FolderName] { results_.FolderNotice(FolderName); });
    TStringList lines;
    try {
        lines.LoadFromFile(CacheFile);
    } catch (const Exception& E) {
        // E and FolderName are captured by reference; this holds because Synchronize waits for the
        // GUI thread to run the call.
        Synchronize([this, &FolderName, &E] { results_.ReadFailed(FolderName, E.Message); });
        return;
    }
    // A listing judged lfUnknown leaves the format open for the next listing to settle.
    if (detectedFormat_ == lfUnknown)
        detectedFormat_ = DetectListingFormat(lines);
    if (detectedFormat_ == lfUnknown)
        return;
    for (int i = 0; i < lines.Count() && !Terminated(); ++i) {
        // A local copy, so the reference the call captures stays valid while it runs.
        const QString line = lines.Strings(i);
        if (SearchLineMatches(detectedFormat_, line, mask_, caseIndex_))
            Synchronize([this, &FolderName, &line] { results_.AddResult(detectedFormat_, FolderName, line); });
    }
}
