/*
 * Puts bitmaps and text on wx's global clipboard and reads text from it, opening it afresh for
 * each operation through OpenClipboard so that every return path closes it again. A bitmap is
 * decoded from its packed form first, and one that does not decode leaves the clipboard untouched.
 */
#include "platform_wx/WxClipboard.h"

#include "platform_wx/PackedBitmapImage.h"

#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

namespace {

// Holds the clipboard open for one operation; false when another program
// or operation holds it.
class OpenClipboard
{
public:
    // Open can fail; its result decides whether the destructor closes the clipboard.
    OpenClipboard()
        : opened(wxTheClipboard->Open())
    {
    }
    ~OpenClipboard()
    {
        if (opened)
            wxTheClipboard->Close();
    }
    OpenClipboard(const OpenClipboard&) = delete;
    OpenClipboard& operator=(const OpenClipboard&) = delete;

    explicit operator bool() const { return opened; }

private:
    bool opened;
};

}

void WxClipboard::PutBitmap(std::vector<unsigned char> packedBitmap)
{
    wxImage image = ImageFromPackedBitmap(packedBitmap.data(), packedBitmap.size());
    // Decoding comes first, so an invalid bitmap returns without opening or clearing the
    // clipboard.
    if (!image.IsOk())
        return;
    OpenClipboard clipboard;
    if (!clipboard)
        return;
    // Clearing first drops whatever the clipboard held before the new data goes on.
    wxTheClipboard->Clear();
    // The clipboard takes ownership of the data object.
    wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(image)));
}

void WxClipboard::PutText(const std::string& text)
{
    OpenClipboard clipboard;
    if (!clipboard)
        return;
    wxTheClipboard->Clear();
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
}

bool WxClipboard::HasText()
{
    OpenClipboard clipboard;
    return clipboard && wxTheClipboard->IsSupported(wxDF_TEXT);
}

std::string WxClipboard::GetText()
{
    OpenClipboard clipboard;
    if (!clipboard || !wxTheClipboard->IsSupported(wxDF_TEXT))
        return {};
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data))
        return {};
    // An empty result stands both for empty clipboard text and for a clipboard that could not be
    // read.
    return data.GetText().utf8_string();
}
