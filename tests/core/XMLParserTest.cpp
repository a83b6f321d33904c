/*
 * Tests XMLParser, which passes chunks of a document to a handler and returns false on bad input,
 * and XMLElementHandlerStack, which keeps the names of the open elements. RecordingHandler turns
 * each event into a line that also names the parent taken from the stack, and the same list of
 * lines must come out whatever the chunk size. Other tests show that a final chunk ends one
 * document and lets the parser start another. After a failed document or a handler's exception,
 * the parser is ready for a new one. The last test covers EscapeXml.
 */
#include "core/EscapeXml.h"
#include "core/XMLParser.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Records every event as text; adjacent character data is joined, because
// expat may split one text node anywhere.
class RecordingHandler : public XMLElementHandlerStack
{
public:
    void StartElement(const char* name, const char** attributes) override
    {
        // The base call runs first, so the stack already holds this element: ElementAt(0) is this
        // element and ElementAt(1) is its parent.
        XMLElementHandlerStack::StartElement(name, attributes);
        std::string event = std::string("<") + name;
        // attributes is a null-terminated array of alternating names and values, hence the step of
        // two.
        for (const char** a = attributes; *a; a += 2)
            event += std::string(" ") + a[0] + "=" + a[1];
        const char* parent = ElementAt(1);
        event += std::string(" in ") + (parent ? parent : "-");
        events.push_back(event);
    }
    void EndElement(const char* name) override
    {
        // After the base call pops the element, ElementAt(0) is the parent it returns to.
        XMLElementHandlerStack::EndElement(name);
        const char* parent = ElementAt(0);
        events.push_back(std::string("</") + name + " back in " + (parent ? parent : "-"));
    }
    void CharacterData(const char* text, int length) override
    {
        if (events.empty() || events.back().rfind("text:", 0) != 0)
            events.push_back("text:");
        events.back().append(text, length);
    }

    std::vector<std::string> events;
};

const std::string kDocument =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<atlas name=\"Mouse &amp; Rat\" id=\"7\"><space><name>Grüße &#x3A9;</name></space><empty/></atlas>";

std::vector<std::string> ParseInChunks(const std::string& document, std::size_t chunk)
{
    RecordingHandler handler;
    XMLParser parser(&handler);
    // The last chunk may be shorter than the others, and only that chunk is passed as final.
    for (std::size_t at = 0; at < document.size(); at += chunk) {
        std::size_t length = std::min(chunk, document.size() - at);
        bool final = at + length == document.size();
        EXPECT_TRUE(parser.Parse(document.data() + at, static_cast<int>(length), final));
    }
    return handler.events;
}

TEST(XMLParser, ChunksOfAnySizeGiveTheSameEvents)
{
    std::vector<std::string> whole = ParseInChunks(kDocument, kDocument.size());
    // Entities arrive decoded: &amp; gives & and the character reference gives its letter.
    const std::vector<std::string> expected = {
        "<atlas name=Mouse & Rat id=7 in -",
        "<space in atlas",
        "<name in space",
        "text:Grüße Ω",
        "</name back in space",
        "</space back in atlas",
        "<empty in atlas",
        "</empty back in atlas",
        "</atlas back in -",
    };
    EXPECT_EQ(whole, expected);
    for (std::size_t chunk : {1u, 2u, 3u, 7u, 64u})
        EXPECT_EQ(ParseInChunks(kDocument, chunk), expected) << "chunk size " << chunk;
}

TEST(XMLParser, FinalChunkEndsTheDocumentAndTheParserReadsAnother)
{
    RecordingHandler handler;
    XMLParser parser(&handler);
    EXPECT_TRUE(parser.Parse("<a/>", 4, false));
    // An empty final chunk is enough to end the first document.
    EXPECT_TRUE(parser.Parse("", 0, true));
    EXPECT_TRUE(parser.Parse("<b/>", 4, true));
    EXPECT_EQ(handler.events, (std::vector<std::string>{"<a in -", "</a back in -", "<b in -", "</b back in -"}));
}

TEST(XMLParser, BadDocumentsReturnFalse)
{
    // Each fails when its chunk is final: empty text, an unclosed element, a mismatched tag, two
    // roots, and text after the root.
    const std::vector<std::pair<std::string, bool>> documents = {
        {"", true}, {"<a>", true}, {"<a></b>", true}, {"<a/><b/>", true}, {"<a/>trailing", true},
    };
    for (const auto& [document, final] : documents) {
        XMLParser parser;
        EXPECT_FALSE(parser.Parse(document.data(), static_cast<int>(document.size()), final)) << document;
    }
    XMLParser parser;
    // Once a document fails, later chunks keep failing until a final chunk ends it; the parse
    // after that starts fresh.
    EXPECT_FALSE(parser.Parse("<a></b>", 7, false));
    EXPECT_FALSE(parser.Parse("<c/>", 4, false));
    EXPECT_FALSE(parser.Parse("", 0, true));
    EXPECT_TRUE(parser.Parse("<fresh/>", 8, true));
}

TEST(XMLParser, AHandlersExceptionReachesTheCaller)
{
    class Throwing : public XMLElementHandler
    {
    public:
        void StartElement(const char* name, const char**) override
        {
            ++starts;
            if (std::string(name) == "bad")
                throw std::runtime_error("Invalid element.");
        }
        void EndElement(const char*) override {}
        void CharacterData(const char*, int) override {}
        int starts = 0;
    } handler;
    XMLParser parser(&handler);
    const std::string document = "<a><bad/><after/></a>";
    try {
        parser.Parse(document.data(), static_cast<int>(document.size()), true);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Invalid element.");
    }
    // Parsing stopped at bad, so after was never started; the next document then parses normally.
    EXPECT_EQ(handler.starts, 2);
    EXPECT_TRUE(parser.Parse("<again/>", 8, true));
    EXPECT_EQ(handler.starts, 3);
}

TEST(XMLParser, StackDepthPastTheOpenElementsIsNull)
{
    RecordingHandler handler;
    XMLParser parser(&handler);
    ASSERT_TRUE(parser.Parse("<a><b>", 6, false));
    EXPECT_STREQ(handler.ElementAt(0), "b");
    EXPECT_STREQ(handler.ElementAt(1), "a");
    // Past the open elements, ElementAt returns null.
    EXPECT_EQ(handler.ElementAt(2), nullptr);
}

TEST(EscapeXml, ReplacesTheFiveSpecialCharacters)
{
    struct Case
    {
        const char* text;
        const char* escaped;
    };
    // Existing entities are escaped again, so &amp; becomes &amp;amp;.
    const Case cases[] = {
        {"", ""},
        {"plain Grüße", "plain Grüße"},
        {"<>&\"'", "&lt;&gt;&amp;&quot;&apos;"},
        {"&amp; &&", "&amp;amp; &amp;&amp;"},
        {"a<b>c", "a&lt;b&gt;c"},
    };
    // out starts non-empty to show that it is replaced, not appended to.
    std::string out = "stale";
    for (const Case& c : cases) {
        EscapeXml(c.text, &out);
        EXPECT_EQ(out, c.escaped);
        // The text may be escaped in place.
        std::string inPlace = c.text;
        EscapeXml(inPlace, &inPlace);
        EXPECT_EQ(inPlace, c.escaped);
    }
}

}
