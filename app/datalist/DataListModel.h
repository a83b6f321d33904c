#pragma once

#include <wx/colour.h>
#include <wx/dataview.h>

#include <functional>
#include <vector>

class BrainExpressionModel;

// What one data-list row shows.
struct DataListRowLook
{
    wxString text;
    // False for a row the model has no data set for: only its text shows.
    bool hasDataSet = false;
    // False on the atlas whose data sets are microarray probes.
    bool showsIcons = false;
    bool visible = false;
    bool projection = false;
    wxColour colour;
};

// The rows of the data list: row i stands for the model's data set i. Each
// row keeps only the text it was made with, as a list control keeps its
// item texts; everything else is read from the data set when drawn.
class DataListModel : public wxDataViewVirtualListModel
{
public:
    // The model comes from the view, which may have none.
    using ModelSource = std::function<const BrainExpressionModel*()>;

    explicit DataListModel(ModelSource source);

    // One row per data set of the model, showing its symbol.
    void Fill();
    // A row before row `index` showing the data set's display title.
    void InsertRow(int index);
    // Out-of-range indices change nothing.
    void DeleteRow(int index);
    int GetRowCount() const { return static_cast<int>(texts.size()); }
    DataListRowLook GetRowLook(unsigned row) const;

    unsigned GetCount() const override { return static_cast<unsigned>(texts.size()); }
    // The value of a row is its index: the renderer asks for its look.
    void GetValueByRow(wxVariant& value, unsigned row, unsigned column) const override;
    bool SetValueByRow(const wxVariant& value, unsigned row, unsigned column) override;

private:
    ModelSource source;
    std::vector<wxString> texts;
};
