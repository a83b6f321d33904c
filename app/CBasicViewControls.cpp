/*
 * Stores the model source it is given. As written, Create reports false for any arguments and
 * UpdateZoom does nothing.
 */
#include "app/CBasicViewControls.h"


CBasicViewControls::CBasicViewControls(ModelSource model)
    : model(std::move(model))
{
}

bool CBasicViewControls::Create(wxWindow* parent, const std::string& name, int x, int y, int width, int height, const wxFont& labelFont)
{
    return false;
}

void CBasicViewControls::UpdateZoom()
{
}
