// The common open dialog of another process (a top-level "#32770" window): typing a name
// into its file-name box and pressing its Open button, as the operator does.
#pragma once

#include <windows.h>

#include <string>

namespace e2e {

// Puts `name` into the dialog's file-name box and presses Open; throws when the dialog
// has no file-name box.
void EnterFileName(HWND dialog, const std::wstring& name);

// Accepts the folder dialog `browse` (a top-level "#32770" window with a tree) once its
// tree has stopped walking: the selection walks from the first item to the folder the
// dialog opens at after it shows, and on a busy machine Wine's dialog sometimes stays on
// its first item or settles on another folder. So tests check the files wherever they
// went; which folder the dialog is asked to open at is a unit test's matter.
void AcceptFolderDialog(HWND browse);

}  // namespace e2e
