/*
 * The default callbacks do nothing, so a listener overrides only the ones it needs; the pure
 * virtual destructor still needs a body.
 */
#include "data/GeneFetchCompletionListener.h"

GeneFetchCompletionListener::~GeneFetchCompletionListener() = default;

void GeneFetchCompletionListener::OnFetchComplete(GeneFetcher*, const unsigned char*, int)
{
}

void GeneFetchCompletionListener::OnFetchFailed(GeneFetcher*, const std::string&)
{
}

void GeneFetchCompletionListener::OnFetchProgress(GeneFetcher*, float)
{
}
