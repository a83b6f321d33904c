/*
 * Takes model change notifications, with event, model and parameter, and ignores them.
 */
#include "app/CCorvaneView.h"


void CCorvaneView::OnModelChanged(int event, BrainExpressionModel* model, int param)
{
}
