/*
 * Tests ReadXmlFile, which reads a file and passes its parse events to a handler, reporting
 * failures with the sentences the caller supplies in XmlFileErrors. Each kind of failure has its
 * own sentence and exception type: a null path, a file that cannot be opened, and text that is not
 * well-formed XML. An exception thrown by the handler reaches the caller with its own text.
 */
#include "core/XMLAttributes.h"
#include "core/XMLFile.h"

#include "support/TemporaryFolder.h"
#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The sentences are for a null path, an open failure and a parse failure, in that order, matching
// the checks below.
const XmlFileErrors kErrors = {"No path.", "Cannot open.", "Not XML."};

// Keeps each element's "id" attribute, or "-" without one; an element named
// "stop" throws, as a reader does for a value out of range.
class IdHandler : public XMLElementHandler
{
public:
    void StartElement(const char* name, const char** attributes) override
    {
        if (XmlMatches(name, "stop"))
            throw std::runtime_error("Value out of range.");
        const char* id = XmlAttributes(attributes).Find("id");
        ids.push_back(id ? id : "-");
    }
    void EndElement(const char*) override {}
    void CharacterData(const char*, int) override {}

    std::vector<std::string> ids;
};

TEST(ReadXmlFile, HandsTheWholeDocumentToTheHandler)
{
    TemporaryFolder folder;
    // Longer than one read chunk, so the document arrives in pieces.
    std::string document = "<list>";
    // 500 items, plus the list element and a final item without an id, give 502 recorded elements,
    // with the list first.
    for (int i = 0; i < 500; ++i)
        document += "<item x=\"1\" id=\"" + std::to_string(i) + "\" y=\"2\"/>";
    document += "<item/></list>";
    IdHandler handler;
    ReadXmlFile(folder.Write("list.xml", document).c_str(), &handler, kErrors);
    ASSERT_EQ(handler.ids.size(), 502u);
    EXPECT_EQ(handler.ids[1], "0");
    EXPECT_EQ(handler.ids[500], "499");
    EXPECT_EQ(handler.ids[501], "-");
}

TEST(ReadXmlFile, EachFailureCarriesTheReadersSentence)
{
    TemporaryFolder folder;
    IdHandler handler;
    EXPECT_EQ(ThrownText<std::invalid_argument>([&] { ReadXmlFile(nullptr, &handler, kErrors); }), "No path.");
    for (const char* path : {"missing.xml", ""}) {
        // An empty name stands for the folder itself, which exists but still fails with the open
        // sentence.
        std::string full = path[0] ? (folder / path).string() : folder.Path().string();
        EXPECT_EQ(ThrownText<std::runtime_error>([&] { ReadXmlFile(full.c_str(), &handler, kErrors); }),
                  "Cannot open.")
            << path;
    }
    // A mismatched tag, an empty file and a repeated attribute are all reported as not XML.
    for (const char* document : {"<a><b></a>", "", "<a id=\"1\" id=\"2\"/>"}) {
        std::string file = folder.Write("bad.xml", document).string();
        EXPECT_EQ(ThrownText<std::runtime_error>([&] { ReadXmlFile(file.c_str(), &handler, kErrors); }), "Not XML.")
            << document;
    }
    std::string stopping = folder.Write("stop.xml", "<a><stop/></a>").string();
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { ReadXmlFile(stopping.c_str(), &handler, kErrors); }),
              "Value out of range.")
        << "the handler's own sentence reaches the caller";
}

}
