/*
 * Shows error messages and yes/no questions in modal wx dialogs, over the application's top window
 * when there is one. Text that converts from UTF-8 to nothing is replaced by
 * kUntranslatableMessageText.
 */
#include "platform_wx/WxMessageBoxes.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

namespace {

// Text that wx cannot take as UTF-8 comes back empty.
wxString DisplayableText(const std::string& text)
{
    wxString converted = wxString::FromUTF8(text.data(), text.size());
    // An empty input text also yields the fallback, since it converts to an empty string as well.
    return converted.empty() ? wxString::FromUTF8(kUntranslatableMessageText) : converted;
}

int ShowModalBox(const wxString& text, long buttons)
{
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    wxMessageDialog dialog(parent, text, "Corvane 2", buttons | wxICON_EXCLAMATION);
    return dialog.ShowModal();
}

}

void WxMessageBoxes::ShowError(const std::string& text)
{
    ShowModalBox(DisplayableText(text), wxOK);
}

bool WxMessageBoxes::AskYesNo(const std::string& question)
{
    wxString converted = wxString::FromUTF8(question.data(), question.size());
    // A question that fails conversion is never asked: the fallback is shown and the answer counts
    // as no.
    if (converted.empty()) {
        ShowModalBox(wxString::FromUTF8(kUntranslatableMessageText), wxOK);
        return false;
    }
    // wxNO_DEFAULT makes No the default button.
    return ShowModalBox(converted, wxYES_NO | wxNO_DEFAULT) == wxID_YES;
}
