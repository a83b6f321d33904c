#pragma once

namespace GeneRelation {

class TandrilGraphBuilder;

// Hears how a co-expression build goes. The listener may delete the builder
// from inside OnBuilderFailed.
class TandrilGraphBuilderListener
{
public:
    virtual ~TandrilGraphBuilderListener() = default;
    virtual void OnBuilderStatus(const char* text) = 0;
    // Sent once per build, when the last search has been started (its
    // results still arrive) or when no candidate is left to search.
    virtual void OnBuilderFinished(TandrilGraphBuilder* builder) = 0;
    // The last search has ended after adding to the graph since the
    // finished notice: the graph is complete only now.
    virtual void OnBuilderGraphCompleted(TandrilGraphBuilder*) {}
    // A search failed; message is the failing list's status text.
    virtual void OnBuilderFailed(TandrilGraphBuilder* builder, const char* message) = 0;
};

}
