/*
 * Creates a panel under parent that keeps its model source; the opacity slider update does
 * nothing.
 */
#include "app/CViewControls.h"


CViewControls::CViewControls(wxWindow* parent, ModelSource model)
    : wxPanel(parent), model(std::move(model))
{
}

void CViewControls::UpdateOpacitySlider()
{
}
