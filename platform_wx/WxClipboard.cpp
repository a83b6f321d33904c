#include "platform_wx/WxClipboard.h"

#include "platform_wx/PackedBitmapImage.h"

#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

void WxClipboard::PutBitmap(std::vector<unsigned char> packedBitmap)
{
    wxImage image = ImageFromPackedBitmap(packedBitmap.data(), packedBitmap.size());
    if (!image.IsOk() || !wxTheClipboard->Open())
        return;
    wxTheClipboard->Clear();
    // The clipboard takes ownership of the data object.
    wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(image)));
    wxTheClipboard->Close();
}
