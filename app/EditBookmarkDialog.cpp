/*
 * Creates the dialog titled "Bookmark" on parent and stores the settings mask.
 */
#include "app/EditBookmarkDialog.h"

EditBookmarkDialog::EditBookmarkDialog(wxWindow* parent, int mask, bool)
    : wxDialog(parent, wxID_ANY, "Bookmark"), settingsMask(mask)
{
}
