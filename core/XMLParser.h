#pragma once

#include <exception>
#include <list>
#include <string>

struct XML_ParserStruct;

// Receives the events of a streamed XML document. Names, values and text are
// UTF-8 with entities resolved; character data may arrive in several pieces.
class XMLElementHandler
{
public:
    virtual ~XMLElementHandler() = default;
    // attributes: name, value, name, value, ..., then a null pointer.
    virtual void StartElement(const char* name, const char** attributes) = 0;
    virtual void EndElement(const char* name) = 0;
    virtual void CharacterData(const char* text, int length) = 0;
};

// A handler that tracks the names of the open elements, so that readers can
// tell elements of one name apart by their parent. Subclasses call these
// versions first.
class XMLElementHandlerStack : public XMLElementHandler
{
public:
    void StartElement(const char* name, const char** attributes) override;
    void EndElement(const char* name) override;
    // 0 the innermost open element, 1 its parent, ...; null past the root.
    virtual const char* ElementAt(int depth);

private:
    std::list<std::string> openElements;
};

// Feeds a document to expat chunk by chunk and forwards its events to the
// current handler. A chunk may end anywhere, even inside a character.
class XMLParser
{
public:
    explicit XMLParser(XMLElementHandler* handler = nullptr);
    virtual ~XMLParser();
    XMLParser(const XMLParser&) = delete;
    XMLParser& operator=(const XMLParser&) = delete;

    virtual void SetHandler(XMLElementHandler* handler);
    // False on any parse error. The final chunk ends the document, whatever
    // the result. An exception thrown by the handler passes to the caller.
    virtual bool Parse(const char* data, int length, bool final);

private:
    static void OnStartElement(void* userData, const char* name, const char** attributes);
    static void OnEndElement(void* userData, const char* name);
    static void OnCharacterData(void* userData, const char* text, int length);

    template <typename Call> void Forward(Call call);
    void FreeParser();

    XMLElementHandler* handler;
    XML_ParserStruct* parser = nullptr;
    std::exception_ptr handlerError;
};
