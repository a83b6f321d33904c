/*
 * Builds the cell values shared by the flat and nested list models. The name column gets text, the
 * filler an empty string, and the swatch the colour as a packed RGB long. The two check-box
 * columns get bit flags built from the listener's answer.
 */
#include "app/structures/StructureRows.h"

#include "app/structures/StructureListRules.h"
#include "app/structures/StructureTreeListener.h"
#include "atlas/BrainStructure.h"

StructureRows::StructureRows(const StructureTreeListener* listener, bool hierarchical)
    : listener(listener), hierarchical(hierarchical)
{
}

void StructureRows::GetCellValue(wxVariant& value, const BrainStructure& structure, unsigned column) const
{
    if (column == kNameColumn) {
        // The nested list shows shortName and the flat list the full name, each followed by the
        // acronym in brackets.
        value = wxString::FromUTF8(StructureRowText(hierarchical ? structure.shortName : structure.name,
                                                    structure.acronym));
        return;
    }
    if (column == kFillerColumn) {
        value = wxString();
        return;
    }
    if (column == kSwatchColumn) {
        value = static_cast<long>(wxColour(structure.red, structure.green, structure.blue).GetRGB());
        return;
    }
    // Only the two check-box columns get this far, so the listener is asked once for each of those
    // cells.
    const StructureRowChecks checks = listener->GetRowChecks(structure);
    if (column == kShowStructureColumn)
        value = (checks.shownAsMesh ? kChecked : 0) | (checks.meshSwitchEnabled ? kEnabled : 0);
    else
        value = (checks.dataShownInside ? kChecked : 0) | kEnabled;
}
