/*
 * Drives JSONParser, which takes a document in chunks, reports each element to a
 * JSONElementHandler and turns its tokenizer's errors into std::runtime_error with yajl's short
 * text. A recording handler logs every call together with the key from GetCurrentKey. Each sample
 * document must give the same log whether parsed whole, one byte at a time or in random splits. A
 * handler that returns false or throws must end the parse, and a null handler or a negative length
 * must be refused.
 */
#include "core/JSONElementHandler.h"
#include "core/JSONParser.h"

#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Records every call with the key it sees: values with the current key at
// delivery, closings with the key that is current afterwards.
class RecordingHandler : public JSONElementHandler
{
public:
    // Every override calls the base handler so key tracking still happens, then passes on the base
    // result.
    bool StartMap() override { return Record("{", JSONElementHandler::StartMap()); }
    bool EndMap() override { return Record("}", JSONElementHandler::EndMap()); }
    bool StartArray() override { return Record("[", JSONElementHandler::StartArray()); }
    bool EndArray() override { return Record("]", JSONElementHandler::EndArray()); }
    bool MapKey(const char* text, int length) override
    {
        return Record("key", JSONElementHandler::MapKey(text, length));
    }
    bool Value(const char* text, int length) override
    {
        // Logs a null pointer paired with a nonzero length differently from plain null, so a wrong
        // length for null shows up in the log.
        std::string shown = text ? "'" + std::string(text, length) + "'" : (length == 0 ? "NULL" : "NULL+length");
        return Record(shown, JSONElementHandler::Value(text, length));
    }

    std::vector<std::string> calls;
    // The largest size_t is a count the log never reaches, so the handler only stops when a test
    // sets a smaller value.
    std::size_t stopAt = static_cast<std::size_t>(-1);

private:
    bool Record(const std::string& call, bool base)
    {
        calls.push_back(call + "@" + GetCurrentKey());
        // The call is logged first, then false is returned once the log holds stopAt entries, so
        // the stopping call itself is recorded.
        return base && calls.size() != stopAt;
    }
};

const unsigned char* Bytes(const std::string& text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

// Feeds the document in chunks that end at the given offsets, then an empty
// final chunk.
std::vector<std::string> ParseSplitAt(const std::string& document, const std::vector<std::size_t>& ends)
{
    RecordingHandler handler;
    JSONParser parser(&handler);
    std::size_t at = 0;
    for (std::size_t end : ends) {
        // Every chunk but the last is marked not final, so the parser must carry partial tokens
        // across calls.
        EXPECT_TRUE(parser.Parse(Bytes(document) + at, static_cast<int>(end - at), false));
        at = end;
    }
    // The rest of the document, possibly empty, goes in as the final chunk, which is what
    // completes a top-level number.
    EXPECT_TRUE(parser.Parse(Bytes(document) + at, static_cast<int>(document.size() - at), true));
    return handler.calls;
}

struct Document
{
    const char* name;
    std::string text;
    std::vector<std::string> calls;
};

const std::vector<Document>& Documents()
{
    // The expected logs show, for instance, that an element inside an array takes the key of the
    // map entry holding the array, and that a closing brace restores the key of the enclosing map.
    static const std::vector<Document> documents = {
        {"scalars as text",
         R"({"s": "ab", "i": -12, "e": 1.5E-3, "t": true, "f": false, "n": null, "w": "null"})",
         {"{@", "key@s", "'ab'@s", "key@i", "'-12'@i", "key@e", "'1.5E-3'@e", "key@t", "'true'@t", "key@f",
          "'false'@f", "key@n", "NULL@n", "key@w", "'null'@w", "}@"}},
        {"escapes resolved, bytes unvalidated",
         "[\"a\\\"b\\u00e9\\n\", \"\xff\xfe\"]",
         {"[@", "'a\"b\xC3\xA9\n'@", "'\xff\xfe'@", "]@"}},
        {"array elements and closings see the enclosing key",
         R"({"K": [{"X": 1}, {"X": 2e5}], "L": 3})",
         {"{@", "key@K", "[@K", "{@K", "key@X", "'1'@X", "}@K", "{@K", "key@X", "'2e5'@X", "}@K", "]@", "key@L",
          "'3'@L", "}@"}},
        {"nested maps restore the outer key",
         R"({"a": {"b": {"c": 1}, "d": 2}, "e": [[], {}]})",
         {"{@", "key@a", "{@a", "key@b", "{@b", "key@c", "'1'@c", "}@a", "key@d", "'2'@d", "}@", "key@e", "[@e",
          "[@e", "]@e", "{@e", "}@e", "]@", "}@"}},
        {"comments skipped",
         "/* header */ {\"a\": // line comment\n 1 /* after */}\n",
         {"{@", "key@a", "'1'@a", "}@"}},
        {"a top-level number ends only with the document", "12", {"'12'@"}},
        {"keys with escapes and zero bytes", R"({"x\u0000y": "", "": 0})",
         {"{@", std::string("key@x\0y", 7), std::string("''@x\0y", 6), "key@", "'0'@", "}@"}},
    };
    return documents;
}

TEST(JSONParser, EveryDocumentGivesItsCallsWholeByteByByteAndInRandomSplits)
{
    // A fixed seed gives the same random splits on every run.
    std::mt19937 random(20261212);
    for (const Document& document : Documents()) {
        SCOPED_TRACE(document.name);
        EXPECT_EQ(ParseSplitAt(document.text, {}), document.calls) << "whole";
        std::vector<std::size_t> everyByte;
        // Ends at 1 through size-1 give one-byte chunks, with the last byte left for the final
        // chunk.
        for (std::size_t end = 1; end < document.text.size(); ++end)
            everyByte.push_back(end);
        EXPECT_EQ(ParseSplitAt(document.text, everyByte), document.calls) << "byte by byte";
        for (int trial = 0; trial < 20; ++trial) {
            std::vector<std::size_t> ends;
            for (std::size_t end = 0; end < document.text.size();) {
                // Steps of 0 to 7 can repeat an offset, so empty non-final chunks are tested as
                // well.
                end += std::uniform_int_distribution<std::size_t>(0, 7)(random);
                if (end < document.text.size())
                    ends.push_back(end);
            }
            EXPECT_EQ(ParseSplitAt(document.text, ends), document.calls) << "random split " << trial;
        }
    }
}

TEST(JSONParser, MalformedOrUnfinishedDocumentsThrowYajlsShortText)
{
    struct Case
    {
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"{", "Error while reading data: parse error: premature EOF"},
        {"", "Error while reading data: parse error: premature EOF"},
        {"[1,]", "Error while reading data: parse error: unallowed token at this point in JSON text"},
        {"{\"a\" 1}", "Error while reading data: parse error: object key and value must be separated by a colon (':')"},
        {"[tru]", "Error while reading data: lexical error: invalid string in json text."},
        // Ends that the tokeniser takes for trailing space after the value.
        {"[1] /* open", "Error while reading data: parse error: premature EOF"},
        {"[1] /* open **", "Error while reading data: parse error: premature EOF"},
        {"[1] \"open \\\" /* */", "Error while reading data: parse error: premature EOF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RecordingHandler handler;
        JSONParser parser(&handler);
        std::string thrown = ThrownText<std::runtime_error>([&] {
            // Errors that the lexer sees only at the end pass the open chunk.
            for (char byte : c.text)
                parser.Parse(reinterpret_cast<const unsigned char*>(&byte), 1, false);
            // The empty final chunk is where an unfinished comment, string or value becomes
            // premature EOF.
            parser.Parse(nullptr, 0, true);
        });
        EXPECT_EQ(thrown, c.error);
    }

    RecordingHandler handler;
    JSONParser parser(&handler);
    EXPECT_TRUE(parser.Parse(Bytes("{"), 1, false)) << "an open document is fine until the final chunk";

    // A comment closed, or one that runs to the end of its line, is no early end.
    for (const std::string text : {"[\"/*\"] /* a ** b */", "[1] // last line"}) {
        JSONParser whole(&handler);
        // Both documents are complete once the final chunk ends, so Parse returns true.
        EXPECT_TRUE(whole.Parse(Bytes(text), static_cast<int>(text.size()), true)) << text;
    }
}

TEST(JSONParser, AHandlerThatStopsEndsTheParse)
{
    const std::string text = R"({"a": [1, 2, 3]})";
    const std::string stopped = "Error while reading data: parse error: client cancelled parse via callback return value";
    {
        RecordingHandler handler;
        handler.stopAt = 4; // the first value
        JSONParser parser(&handler);
        // A stop during an open chunk returns false instead of throwing, and the four calls ({,
        // the key, [ and 1) are the last ones made.
        EXPECT_FALSE(parser.Parse(Bytes(text), static_cast<int>(text.size()), false));
        EXPECT_EQ(handler.calls.size(), 4u) << "no call after the stop";
        // The parser stays cancelled, so the next final chunk throws the cancellation text.
        EXPECT_EQ(ThrownText<std::runtime_error>([&] { parser.Parse(nullptr, 0, true); }), stopped);
    }
    {
        RecordingHandler handler;
        handler.stopAt = 1;
        JSONParser parser(&handler);
        // When the stop falls within the final chunk, the cancellation is thrown at once instead
        // of returned.
        EXPECT_EQ(ThrownText<std::runtime_error>(
                      [&] { parser.Parse(Bytes(text), static_cast<int>(text.size()), true); }),
                  stopped)
            << "a stop on the final chunk";
    }
}

struct HandlerFault
{
};

class ThrowingHandler : public JSONElementHandler
{
public:
    // Throws a type outside std::exception, so the test fails if the parser turns it into anything
    // else.
    bool Value(const char*, int) override { throw HandlerFault(); }
};

TEST(JSONParser, AHandlerExceptionCrossesYajlUnchanged)
{
    for (const std::string text : {"[1, 2]", "7"}) {
        SCOPED_TRACE(text);
        // The array delivers its value during the open chunk, the lone number only during the
        // final one; both must let the exception through.
        ThrowingHandler handler;
        JSONParser parser(&handler);
        // "7" is delivered only when the final chunk completes the parse.
        EXPECT_THROW(
            {
                parser.Parse(Bytes(text), static_cast<int>(text.size()), false);
                parser.Parse(nullptr, 0, true);
            },
            HandlerFault);
    }
}

TEST(JSONParser, ANewHandlerTakesOverAtTheNextDocument)
{
    RecordingHandler first;
    RecordingHandler second;
    JSONParser parser(&first);
    EXPECT_TRUE(parser.Parse(Bytes("[1,"), 3, false));
    // Switched mid-document: the rest of the open document still goes to first, and second takes
    // over only at the next document.
    parser.SetHandler(&second);
    EXPECT_TRUE(parser.Parse(Bytes("2]"), 2, true));
    // The same parser accepts a fresh document after a final chunk.
    EXPECT_TRUE(parser.Parse(Bytes("[3]"), 3, true));
    EXPECT_EQ(first.calls, (std::vector<std::string>{"[@", "'1'@", "'2'@", "]@"}));
    EXPECT_EQ(second.calls, (std::vector<std::string>{"[@", "'3'@", "]@"}));
}

TEST(JSONParser, RefusesANullHandlerAndANegativeLength)
{
    // A null handler is refused with invalid_argument both at construction and through SetHandler.
    EXPECT_EQ(ThrownText<std::invalid_argument>([] { JSONParser parser(nullptr); }), "JSON parse handler expected.");
    RecordingHandler handler;
    JSONParser parser(&handler);
    EXPECT_EQ(ThrownText<std::invalid_argument>([&] { parser.SetHandler(nullptr); }),
              "JSON parse handler expected.");
    EXPECT_THROW(parser.Parse(Bytes("[]"), -1, true), std::invalid_argument);
    // After the refused null handler and the negative length, the parser keeps its handler and
    // parses a whole document.
    EXPECT_TRUE(parser.Parse(Bytes("[]"), 2, true)) << "the refused calls changed nothing";
}

}
