/*
 * Parses a search configuration file through ReadXmlFile, which calls StartElement for each
 * element. StartElement records the version and the Tandril flags and adds each Domain to the
 * section opened last. Once parsing ends, a file without at least one domain of each kind is
 * rejected.
 */
#include "atlas/SearchConfigReader.h"

#include "atlas/SearchConfig.h"
#include "core/NumberConversions.h"
#include "core/XMLAttributes.h"
#include "core/XMLFile.h"

#include <stdexcept>

namespace {

constexpr XmlFileErrors kFileErrors = {
    "Search configuration file path not specified.",
    "Search configuration file could not be opened.",
    "Error parsing search configuration file.",
};

}

SearchConfigReader::SearchConfigReader(const char* path, SearchConfig* target)
    : config(target)
{
    // This is checked before parsing because every callback writes through config.
    if (!config)
        throw std::invalid_argument("Unexpected NULL pointer.");
    ReadXmlFile(path, this, kFileErrors);
    if (config->GetTandrilDomainCount() == 0 || config->GetAnatomicDomainCount() == 0)
        throw std::runtime_error("Search configuration file is not in the expected format.");
}

void SearchConfigReader::StartElement(const char* name, const char** list)
{
    XmlAttributes attributes(list);
    if (XmlMatches(name, "SearchDomains")) {
        if (const char* version = attributes.Find("version"))
            config->SetVersion(StringToInt(version));
    } else if (XmlMatches(name, "AnatomicSearch")) {
        inTandril = false;
        inAnatomic = true;
    } else if (XmlMatches(name, "Tandril")) {
        inTandril = true;
        inAnatomic = false;
        // An absent attribute leaves the flag as it was.
        if (const char* coronal = attributes.Find("coronal"))
            config->SetTandrilCoronal(XmlMatches(coronal, "true"));
        if (const char* sagittal = attributes.Find("sagittal"))
            config->SetTandrilSagittal(XmlMatches(sagittal, "true"));
    } else if (XmlMatches(name, "Domain")) {
        const char* idText = attributes.Find("id");
        const char* indentText = attributes.Find("indent");
        // A missing id becomes -1 and, like any negative id, adds no domain.
        int id = idText ? StringToInt(idText) : -1;
        int indent = indentText ? StringToInt(indentText) : 0;
        if (id < 0)
            return;
        // A domain that comes before any section element is dropped.
        if (inTandril)
            config->AddTandrilDomain(id, indent);
        else if (inAnatomic)
            config->AddAnatomicDomain(id, indent);
    }
}

// End tags do not close a section; only the next section element switches it.
void SearchConfigReader::EndElement(const char*)
{
}

void SearchConfigReader::CharacterData(const char*, int)
{
}
