#pragma once

#include <optional>

class StructureMask;
struct BrainStructure;

// Where the keyboard is, as the Edit commands of an atlas window tell the
// places apart, with what each place holds.
enum class EditFocus
{
    Other,
    FindField,
    // The structure list the side panel shows.
    StructureList,
    DataList,
};

struct EditContext
{
    EditFocus focus = EditFocus::Other;
    // False while the side panel shows the bookmarks.
    bool hasActiveStructureList = true;
    bool findFieldHasSelection = false;
    bool structureSelected = false;
    bool dataRowsSelected = false;
    bool dataListHasRows = false;
    bool clipboardHasText = false;
};

// Whether each Edit item is enabled; no value leaves the item as it is.
std::optional<bool> IsCopyEnabled(const EditContext& context);
std::optional<bool> IsCutEnabled(const EditContext& context);
std::optional<bool> IsPasteEnabled(const EditContext& context);
bool IsSelectAllEnabled(const EditContext& context);

// The axis of the section plane that a section command toggles (coronal 0,
// horizontal 1, sagittal 2); -1 for any other command.
int SectionAxisOfCommand(int command);

// Show Annotation on Sections turns any visible annotation off and brings a
// hidden one back at its usual faintness.
float ToggledAnnotationAlpha(float alpha);

bool IsFullResolutionImageEnabled(bool atlasHasSectionImages, bool dataViewActive, bool hasSeedSpace,
                                  bool hasProbeExpressor);

// Whether the structure is highlighted and shown on its own in the atlas
// structures: an ancestor's bit does not count.
bool IsStructureShown(const BrainStructure* structure, const StructureMask& atlasStructures);

// What Center on Selection moves to: the picked probe point first, else the
// shown highlighted structure. A probe without its data set moves nothing,
// and does not fall back to the structure.
enum class CenterTarget
{
    None,
    ProbePoint,
    Structure,
};

CenterTarget ChooseCenterTarget(bool hasProbeExpressor, bool hasProbeDataSet, bool highlightedStructureShown);
bool IsCenterOnSelectionEnabled(bool dataViewActive, bool hasProbeExpressor, bool highlightedStructureShown);
