/*
 * Gathers the document's gene searches and data-set fetches, the callbacks through which a fetcher
 * reports its result or failure, and the bookkeeping of pending fetchers. Each body here returns
 * without acting on its arguments.
 */
#include "app/CCorvaneDoc.h"

#include "data/GeneFetcher.h"

void CCorvaneDoc::UpdateStatusText()
{
}

// Receives a finished fetch's bytes, size of them; nothing is read or kept.
void CCorvaneDoc::OnFetchComplete(GeneFetcher* fetcher, const unsigned char* data, int size)
{
}

void CCorvaneDoc::OnFetchFailed(GeneFetcher* fetcher, const std::string& message)
{
}

void CCorvaneDoc::SearchGene(const char* title, const char* searchText, const char* query, bool secondTab)
{
}

void CCorvaneDoc::SearchGenes(const char* name, const char* searchText, int listId)
{
}

void CCorvaneDoc::FindSimilar(const char* name, const char* searchText, int dataSetId)
{
}

void CCorvaneDoc::FetchDataSet(const char* url, const float* color)
{
}

void CCorvaneDoc::FetchMicroarrayData(const char* url, int selectedDonor, int well, int structure)
{
}

void CCorvaneDoc::OnStop()
{
}

void CCorvaneDoc::AddPendingFetcher(std::unique_ptr<GeneFetcher> fetcher)
{
}

void CCorvaneDoc::ForgetFetcher(GeneFetcher* fetcher)
{
}
