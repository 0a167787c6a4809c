// The order of the namespace's items, as CompareIDs gives it.
#pragma once

#include "platform/shellapi/shell_item.h"

#include <cstdint>
#include <optional>

namespace win {

// Orders two items of one folder by Column (below 0, 0, above 0); 0 only for the very same item.
// Root items first (Home, then Computer), then volumes, then entries: folders before files; by
// name without case, with case, then by bytes. Entries: column 1 size, 2 type, 3 modified time
// first. Volumes: 0 name, 1 type, 2 total size, 3 free space first, then the mount path.
int CompareItems(int Column, const TShellItem& A, const TShellItem& B);
// The same order for two entries read in place, without copies, where their bytes tell it: none
// for the type column or for names not all ASCII.
std::optional<int> CompareEntryViews(int Column, const TEntryView& A, const TEntryView& B);
// An entry read in place with what orders it by name at once: whether its name is all ASCII,
// and its first eight bytes without case as one number (a shorter name padded with zeros), which
// orders names the way their bytes without case do wherever the two numbers differ. Sorting many
// entries makes each key once and compares the keys.
struct TEntrySortKey {
    TEntryView Entry;
    bool Ascii = false;
    std::uint64_t Prefix = 0;
};
TEntrySortKey EntrySortKey(const TEntryView& Entry);
// CompareEntryViews of the keys' entries.
std::optional<int> CompareEntrySortKeys(int Column, const TEntrySortKey& A, const TEntrySortKey& B);

// The total and free bytes of the file system mounted at MountPath (0 when it cannot be read).
void VolumeSpace(const QByteArray& MountPath, std::uint64_t& Total, std::uint64_t& Free);

} // namespace win
