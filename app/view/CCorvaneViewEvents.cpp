/*
 * Passes model change events on to the panels and bars that show the changed state, all inside a
 * guard so no exception leaves the listener.
 */
#include "app/view/CCorvaneView.h"

#include "app/datalist/DataListPanel.h"
#include "app/structures/StructureListsPanel.h"
#include "app/view/CBasicViewControls.h"
#include "app/view/CViewControls.h"
#include "app/widgets/GuardedHandler.h"
#include "data/BrainExpressionModel.h"

void CCorvaneView::OnModelChanged(int event, BrainExpressionModel* model, int param)
{
    // A model listener must not throw.
    RunGuardedHandler([&] {
        // Events without a case are ignored, and param is read only for gene addition and removal,
        // where it goes to the data list unchanged.
        switch (event) {
        case kEventExpressionFilterChanged:
        case kEventAtlasStructuresChanged:
            structureLists->InvalidateTreeIconColumns();
            break;
        case kEventGeneAdded:
            dataListPanel->OnDataSetAdded(param);
            break;
        case kEventGeneRemoved:
            dataListPanel->OnDataSetRemoving(param);
            break;
        case kEventGeneColorChanged:
        case kEventGeneVisibilityChanged:
            dataListPanel->Refresh();
            break;
        case kEventProbeChanged:
            dataListPanel->SelectItem(model->GetProbeGeneIndex());
            break;
        case kEventZoomChanged:
        case kEventViewReset:
            // The zoom and image bars are checked before use, while the structure lists and data
            // list are used without a check.
            if (zoomBar)
                zoomBar->UpdateZoom();
            break;
        case kEventHighlightedStructureChanged:
            structureLists->FindTreeItem(model->GetHighlightedStructure());
            break;
        case kEventImageAlphaChanged:
            if (imageControlsBar)
                imageControlsBar->UpdateOpacitySlider();
            break;
        default:
            break;
        }
    });
}
