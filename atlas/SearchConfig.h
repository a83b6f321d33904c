#pragma once

#include <vector>

class Atlas;
class BrainOntology;
struct BrainStructure;

// The structures an atlas offers as domains of the anatomic search and of
// the co-expression (Tandril) search, from the atlas's optional
// "SearchDomains.xml".
class SearchConfig
{
public:
    // Loads the atlas's ontology; reads "SearchDomains.xml" when present and
    // throws its reader's errors.
    explicit SearchConfig(Atlas* atlas);

    void SetVersion(int value) { version = value; }
    int GetVersion() const { return version; }
    int GetTandrilDomainCount() const { return static_cast<int>(tandrilDomains.size()); }
    int GetAnatomicDomainCount() const { return static_cast<int>(anatomicDomains.size()); }
    // Indices below the matching count.
    const BrainStructure* GetTandrilDomain(int index) const { return tandrilDomains[index].structure; }
    const BrainStructure* GetAnatomicDomain(int index) const { return anatomicDomains[index].structure; }
    int GetTandrilDomainIndent(int index) const { return tandrilDomains[index].indent; }
    int GetAnatomicDomainIndent(int index) const { return anatomicDomains[index].indent; }
    // An id the ontology lacks adds its No Annotation record.
    void AddTandrilDomain(int structureId, int indent);
    void AddAnatomicDomain(int structureId, int indent);
    void SetTandrilCoronal(bool value) { tandrilCoronal = value; }
    void SetTandrilSagittal(bool value) { tandrilSagittal = value; }
    bool IsTandrilCoronal() const { return tandrilCoronal; }
    bool IsTandrilSagittal() const { return tandrilSagittal; }

private:
    struct Domain
    {
        const BrainStructure* structure;
        int indent;
    };

    std::vector<Domain> anatomicDomains;
    std::vector<Domain> tandrilDomains;
    const BrainOntology* ontology;
    int version = 0;
    bool tandrilCoronal = false;
    bool tandrilSagittal = false;
};
