// TFocusedKind and TPaneKind: which control of the window has the input focus, and the panes
// that can be given the focus.
#pragma once

// Which control has the input focus, for the delete command and the enabling of delete and
// properties: 1 the local list, 2 the remote list, 3 the bookmark list, 4 the editor, 0 another.
enum TFocusedKind : int { fkOther = 0, fkLocalList = 1, fkRemoteList = 2, fkBookmarks = 3, fkEditor = 4 };
// The panes FocusPane gives the focus to.
enum TPaneKind : int { pkLocal = 0, pkRemote = 1, pkBookmarks = 2 };
