/*
 * Creates the header on parent with id; setting the icon column width changes nothing.
 */
#include "app/OntologyViewHeaderControl.h"


OntologyViewHeaderControl::OntologyViewHeaderControl(wxWindow* parent, int id)
    : wxHeaderCtrlSimple(parent, id)
{
}

void OntologyViewHeaderControl::SetIconColumnWidth(int width)
{
}
