/*
 * Keeps only one text per row and reads all else from the view's BrainExpressionModel, fetched
 * through the source function each time. A missing model or data set therefore leaves rows that
 * show only their text. Fill rebuilds every text from the gene symbols and resets the control.
 * InsertRow and DeleteRow change one row and report it to the control.
 */
#include "app/datalist/DataListModel.h"

#include "app/datalist/DataListGeometry.h"
#include "atlas/Atlas.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"

#include <algorithm>

DataListModel::DataListModel(ModelSource source) : source(std::move(source)) {}

void DataListModel::Fill()
{
    texts.clear();
    // No model means no rows.
    if (const BrainExpressionModel* model = source()) {
        for (int index = 0; index < model->GetGeneCount(); ++index)
            texts.push_back(wxString::FromUTF8(model->GetGene(index)->symbol));
    }
    // Reset tells the control the whole row set changed.
    Reset(GetCount());
}

void DataListModel::InsertRow(int index)
{
    const BrainExpressionModel* model = source();
    const GeneExpression* dataSet = model ? model->GetGene(index) : nullptr;
    // -3 inserts at the front and an index past the end appends; the text is empty when there is
    // no model or data set.
    index = std::clamp(index, 0, GetRowCount());
    texts.insert(texts.begin() + index, dataSet ? wxString::FromUTF8(dataSet->title) : wxString());
    RowInserted(static_cast<unsigned>(index));
}

void DataListModel::DeleteRow(int index)
{
    if (index < 0 || index >= GetRowCount())
        return;
    texts.erase(texts.begin() + index);
    RowDeleted(static_cast<unsigned>(index));
}

DataListRowLook DataListModel::GetRowLook(unsigned row) const
{
    DataListRowLook look;
    // An unknown row gets the default look: no text, no icons.
    if (row >= texts.size())
        return look;
    look.text = texts[row];
    const BrainExpressionModel* model = source();
    const GeneExpression* dataSet = model ? model->GetGene(static_cast<int>(row)) : nullptr;
    if (!dataSet)
        return look;
    look.hasDataSet = true;
    // Icons are hidden on the human atlas.
    look.showsIcons = !model->GetAtlas()->IsHumanAtlas();
    look.visible = dataSet->visible;
    look.projection = dataSet->IsProjection();
    look.colour = GetDataSetMarkerColour(dataSet->color);
    return look;
}

void DataListModel::GetValueByRow(wxVariant& value, unsigned row, unsigned) const
{
    // The row index is the value; the renderer asks GetRowLook for the rest.
    value = static_cast<long>(row);
}

bool DataListModel::SetValueByRow(const wxVariant&, unsigned, unsigned)
{
    // Rows cannot be edited through the control.
    return false;
}
