/*
 * Section-plane, annotation, image, selection and clipboard commands of the view, with their
 * handler registration. Every body here is empty, so none of them has an effect.
 */
#include "app/CCorvaneView.h"

void CCorvaneView::OnToggleSectionPlane(int) {}
void CCorvaneView::OnShowAnnotationOnSections() {}
void CCorvaneView::OnShowFullResolutionImage() {}
void CCorvaneView::OnCenterOnSelection() {}
void CCorvaneView::OnShowAllViews() {}
void CCorvaneView::OnEditCopy() {}
void CCorvaneView::OnEditCut() {}
void CCorvaneView::OnEditPaste() {}
void CCorvaneView::OnEditSelectAll() {}
void CCorvaneView::AddViewCommandHandlers() {}
